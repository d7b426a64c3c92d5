// Every record the program keeps for a run, back at its value at load.
#include "generation/data_model.h"
#include "shell/display_metrics.h"
#include "shell/flow_and_scoring.h"
#include "shell/main_window.h"
#include "shell/start_up.h"
#include "sound/sound_settings.h"

#include <algorithm>
#include <iterator>

void resetProgramState() {
  soundSettings = SoundSettings{};
  displayMetrics = DisplayMetrics{};
  testOptions = TestOptions{};
  testSet = TestSet{};
  testState = TestState{};
  scoreCounters = ScoreCounters{};
  const std::int16_t initialEnabled[5] = {1, 0, 0, 0, 1};
  std::copy(std::begin(initialEnabled), std::end(initialEnabled), buttonEnabled);
  for (HWND *control :
       {&startButton, &againButton, &scoreButton, &playButton, &exitButton, &statusLine})
    *control = nullptr;
  std::fill(std::begin(exampleButtons), std::end(exampleButtons), nullptr);
}
