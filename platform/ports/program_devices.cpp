/*
 * Ties the two devices' place on portBus to the lifetime of one object.
 */
#include "platform/ports/program_devices.h"

#include "platform/ports/port_bus.h"

ProgramDevices::ProgramDevices(Clock &clock, SoundEventSink &sink)
    : speaker(clock, sink), mpu(clock, sink) {
  portBus.detachAll();
  portBus.attach(TimerSpeakerDevice::counterPort, TimerSpeakerDevice::controlPort, speaker);
  portBus.attach(TimerSpeakerDevice::systemControlPort, TimerSpeakerDevice::systemControlPort,
                 speaker);
  portBus.attach(Mpu401Device::dataPort, Mpu401Device::statusPort, mpu);
}

ProgramDevices::~ProgramDevices() {
  // The bus keeps bare pointers to the members, so it is emptied before they are destroyed.
  portBus.detachAll();
}
