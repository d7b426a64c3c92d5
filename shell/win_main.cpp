// The program's entry and message loop.
#include "shell/start_up.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char *, int showCommand) {
  // A second copy uses the classes of the first.
  if (previousInstance == nullptr && !defineWindowClasses(instance))
    return 0;
  HWND mainWindow = initInstance(instance, showCommand);
  if (mainWindow == nullptr)
    return 0;
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0)) {
    if (TranslateAccelerator(mainWindow, accelerators, &message) == 0) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  return static_cast<int>(message.wParam);
}
