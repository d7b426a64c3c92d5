// Modal dialogs made from the module's templates: their units, their modal loop, and the
// keyboard that dialog users expect (Tab stops, arrow keys within a group, mnemonics, Enter
// for the default button, Escape for Cancel).
#include "platform/window/dialog_internal.h"
#include "platform/window/window_probes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <deque>
#include <list>
#include <memory>

struct ProcInstance {
  DLGPROC procedure;
};

using namespace windowlayer;

namespace {

constexpr int dialogQueueSize = 64;

struct DialogRecord {
  WindowRecord *window = nullptr;
  DLGPROC procedure = nullptr;
  int defaultId = IDOK;
  bool ended = false;
  int result = 0;
  MSG queue[dialogQueueSize];
  int queueHead = 0;
  int queueCount = 0;
};

// The open dialogs, innermost last.
std::vector<DialogRecord *> &openDialogs() {
  static std::vector<DialogRecord *> dialogs;
  return dialogs;
}

std::list<ProcInstance> &procInstances() {
  static std::list<ProcInstance> instances;
  return instances;
}

DialogRecord *recordOf(const WindowRecord *dialog) {
  for (DialogRecord *record : openDialogs())
    if (record->window == dialog && dialog != nullptr)
      return record;
  return nullptr;
}

void enqueue(DialogRecord *record, const MSG &message) {
  if (record->queueCount == dialogQueueSize)
    return;
  record->queue[(record->queueHead + record->queueCount) % dialogQueueSize] = message;
  ++record->queueCount;
}

bool takeQueued(DialogRecord *record, MSG *message) {
  if (record->queueCount == 0)
    return false;
  *message = record->queue[record->queueHead];
  record->queueHead = (record->queueHead + 1) % dialogQueueSize;
  --record->queueCount;
  return true;
}

// Every dialog is of one window class, whose procedure hands each message to the dialog's.
LRESULT dialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogRecord *record = recordOf(dialog);
  if (record == nullptr || record->procedure == nullptr)
    return 0;
  return record->procedure(dialog, message, wParam, lParam) ? 1 : 0;
}

const WindowClassRecord &dialogClass() {
  static const WindowClassRecord record = [] {
    WNDCLASS data;
    data.lpfnWndProc = dialogClassProcedure;
    data.lpszClassName = "#32770";
    return WindowClassRecord{"#32770", data};
  }();
  return record;
}

bool focusable(const WindowRecord *w) {
  return w->widget != nullptr && w->widget->isVisibleTo(w->widget->window()) &&
         w->widget->isEnabled() && w->kind != WindowRecord::staticText &&
         w->kind != WindowRecord::groupBox && w->kind != WindowRecord::iconControl;
}

bool isTabStop(const WindowRecord *w) {
  return (w->style & WS_TABSTOP) != 0 && focusable(w);
}

int indexOf(const std::vector<WindowRecord *> &controls, const WindowRecord *w) {
  const auto found = std::find(controls.begin(), controls.end(), w);
  return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
}

QAbstractButton *buttonOf(const WindowRecord *w) {
  return static_cast<QAbstractButton *>(w->widget.data());
}

// The focus enters a group of radio buttons at its checked button, so that the arrow keys
// go on from the choice that is made.
WindowRecord *entryOf(const std::vector<WindowRecord *> &controls, WindowRecord *target) {
  if (target->kind != WindowRecord::radioButton)
    return target;
  const auto [first, last] = groupAround(controls, target);
  for (int i = first; i < last; ++i)
    if (controls[i]->kind == WindowRecord::radioButton && focusable(controls[i]) &&
        buttonOf(controls[i])->isChecked())
      return controls[i];
  return target;
}

void focusControl(WindowRecord *control, Qt::FocusReason reason) {
  if (control != nullptr && control->widget != nullptr)
    control->widget->setFocus(reason);
}

WindowRecord *focusedControl(DialogRecord *record) {
  WindowRecord *w = windowOf(QApplication::focusWidget());
  return w != nullptr && w->parent == record->window ? w : nullptr;
}

WindowRecord *firstTabStop(const std::vector<WindowRecord *> &controls) {
  for (WindowRecord *w : controls)
    if (isTabStop(w))
      return w;
  return nullptr;
}

void moveTab(DialogRecord *record, bool forward) {
  const std::vector<WindowRecord *> controls = controlsOf(record->window);
  const int count = static_cast<int>(controls.size());
  if (count == 0)
    return;
  const WindowRecord *focus = focusedControl(record);
  // Within a group of radio buttons, Tab leaves from the group's first tab stop.
  int start = focus != nullptr ? indexOf(controls, focus) : (forward ? -1 : count);
  if (focus != nullptr && focus->kind == WindowRecord::radioButton && !forward)
    start = groupAround(controls, focus).first;
  for (int step = 1; step <= count; ++step) {
    const int i = ((start + (forward ? step : -step)) % count + count) % count;
    if (isTabStop(controls[i]) && controls[i] != focus) {
      focusControl(entryOf(controls, controls[i]),
                   forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

// The arrow keys go round the group; a radio button reached so is clicked.
void moveInGroup(DialogRecord *record, bool forward) {
  WindowRecord *focus = focusedControl(record);
  if (focus == nullptr)
    return;
  const std::vector<WindowRecord *> controls = controlsOf(record->window);
  const auto [first, last] = groupAround(controls, focus);
  const int size = last - first;
  const int at = indexOf(controls, focus) - first;
  for (int step = 1; step < size; ++step) {
    WindowRecord *candidate =
        controls[first + ((at + (forward ? step : -step)) % size + size) % size];
    if (!focusable(candidate))
      continue;
    focusControl(candidate, Qt::OtherFocusReason);
    if (candidate->kind == WindowRecord::radioButton)
      clickControl(candidate);
    return;
  }
}

QString textOf(const WindowRecord *w) {
  switch (w->kind) {
  case WindowRecord::pushButton:
  case WindowRecord::radioButton:
  case WindowRecord::checkBox:
    return buttonOf(w)->text();
  case WindowRecord::groupBox:
    return static_cast<QGroupBox *>(w->widget.data())->title();
  case WindowRecord::staticText:
    return static_cast<QLabel *>(w->widget.data())->text();
  default:
    return QString();
  }
}

bool hasMnemonic(const WindowRecord *w, QChar letter) {
  const QString text = textOf(w);
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&'))
      continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower() == letter.toLower();
  }
  return false;
}

// A mnemonic chooses the next control after the focus that carries it: a button is
// clicked, a group box or static text gives the focus to the control after it.
bool runMnemonic(DialogRecord *record, QChar letter) {
  const std::vector<WindowRecord *> controls = controlsOf(record->window);
  const int count = static_cast<int>(controls.size());
  const int start = indexOf(controls, focusedControl(record));
  for (int step = 1; step <= count; ++step) {
    const int i = ((start + step) % count + count) % count;
    WindowRecord *w = controls[i];
    if (!w->widget->isEnabled() || !hasMnemonic(w, letter))
      continue;
    if (w->kind == WindowRecord::groupBox || w->kind == WindowRecord::staticText) {
      for (int next = i + 1; next < count; ++next)
        if (focusable(controls[next])) {
          focusControl(entryOf(controls, controls[next]), Qt::ShortcutFocusReason);
          break;
        }
      return true;
    }
    if (w->kind != WindowRecord::pushButton)
      focusControl(w, Qt::ShortcutFocusReason);
    clickControl(w);
    return true;
  }
  return false;
}

bool isArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The keys that the dialog takes before its controls see them.
bool dialogKey(DialogRecord *record, const QKeyEvent *key, bool act) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const WindowRecord *focus = focusedControl(record);
  switch (key->key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    if ((mods & (Qt::ControlModifier | Qt::AltModifier)) != 0)
      return false;
    if (act)
      moveTab(record, key->key() == Qt::Key_Tab && (mods & Qt::ShiftModifier) == 0);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter: {
    if (act) {
      const bool onButton = focus != nullptr && focus->kind == WindowRecord::pushButton;
      postToDialog(record->window, WM_COMMAND,
                   static_cast<WPARAM>(onButton ? focus->id : record->defaultId), 0);
    }
    return true;
  }
  case Qt::Key_Escape:
    if (act)
      postToDialog(record->window, WM_COMMAND, IDCANCEL, 0);
    return true;
  default:
    break;
  }
  if (isArrow(key->key())) {
    if (focus != nullptr && focus->kind == WindowRecord::scrollBar)
      return false;
    if (act)
      moveInGroup(record, key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
    return true;
  }
  const QString text = key->text();
  if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0 || key->key() == Qt::Key_Space)
    return false;
  // Alt+letter, or the letter alone: none of the controls takes typed characters.
  QChar letter;
  if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
    letter = QChar(u'a' + (key->key() - Qt::Key_A));
  else if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
    letter = QChar(u'0' + (key->key() - Qt::Key_0));
  else
    return false;
  if (!act)
    return true;
  runMnemonic(record, letter);
  return true;
}

class DialogKeys final : public QObject {
public:
  explicit DialogKeys(WindowRecord *owner) : dialog(owner) {}

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    DialogRecord *record = recordOf(dialog);
    if (record == nullptr || record->ended)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress;
    if (!dialogKey(record, key, press))
      return false;
    // Taken here, a key reaches no shortcut of Qt's.
    event->accept();
    return true;
  }

private:
  WindowRecord *dialog;
};

class DialogWidget final : public QDialog, public WindowWidget {
public:
  DialogWidget(WindowRecord *w, QWidget *owner) : QDialog(owner), keys(w) {
    record = w;
    installEventFilter(&keys);
  }
  DialogKeys keys;

protected:
  // The window manager's close, and the title bar's: Cancel.
  void closeEvent(QCloseEvent *event) override {
    event->ignore();
    postToDialog(record, WM_COMMAND, IDCANCEL, 0);
  }
  void reject() override { postToDialog(record, WM_COMMAND, IDCANCEL, 0); }
};

// "Helv", the templates' sans-serif, is DejaVu Sans here, like the rest of the program.
QFont dialogFont(const DialogTemplate &layout) {
  const char *family = layout.fontName;
  if (family == nullptr || std::strcmp(family, "Helv") == 0)
    family = "DejaVu Sans";
  return scaledFont(family, layout.pointSize > 0 ? layout.pointSize : 8);
}

struct BaseUnits {
  int x;
  int y;
};

// A character of the font measured as the average across the alphabet, and the font's
// height; widened where a text of the template would not fit its control, or the caption
// the title bar, so that no text is cut at any resolution.
BaseUnits baseUnitsOf(const DialogTemplate &layout, const QFont &font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  BaseUnits units{(alphabet / 26 + 1) / 2, metrics.height()};
  const auto widen = [&units](int room, int width) {
    if (room > 0 && width > 0)
      units.x = std::max(units.x, (room * 4 + width - 1) / width);
  };
  for (int i = 0; i < layout.itemCount; ++i)
    widen(controlTextRoom(layout.items[i], font), layout.items[i].width);
  if (layout.caption != nullptr)
    widen(captionRoom(QString::fromLatin1(layout.caption)), layout.width);
  return units;
}

QRect pixelsOf(const DialogItemTemplate &item, BaseUnits units) {
  return QRect(item.x * units.x / 4, item.y * units.y / 8, item.width * units.x / 4,
               item.height * units.y / 8);
}

bool isNumber(const char *text) {
  if (text == nullptr || *text == '\0')
    return false;
  for (const char *c = text; *c != '\0'; ++c)
    if (*c < '0' || *c > '9')
      return false;
  return true;
}

bool rowsOverlap(const DialogItemTemplate &a, const DialogItemTemplate &b) {
  return a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isStaticText(const DialogItemTemplate &item) {
  return std::strcmp(item.className, "Static") == 0 && (item.style & 0xF) != SS_ICON;
}

bool isGroupBox(const DialogItemTemplate &item) {
  return std::strcmp(item.className, "Button") == 0 && (item.style & 0xF) == BS_GROUPBOX;
}

// The template's nearest static text on the control's row that starts within gap dialog
// units after its right edge (rightwards) or ends within gap units before its left edge; -1
// for none. numbers chooses between fields that show a number and words.
int besideOnRow(const DialogTemplate &layout, int index, bool rightwards, bool numbers, int gap) {
  const DialogItemTemplate &item = layout.items[index];
  int found = -1;
  int nearest = gap + 1;
  for (int i = 0; i < layout.itemCount; ++i) {
    const DialogItemTemplate &other = layout.items[i];
    if (i == index || !isStaticText(other) || !rowsOverlap(item, other) ||
        isNumber(other.text) != numbers)
      continue;
    const int distance =
        rightwards ? other.x - (item.x + item.width) : item.x - (other.x + other.width);
    if (distance >= 0 && distance < nearest) {
      nearest = distance;
      found = i;
    }
  }
  return found;
}

// The innermost group box of the template before the control that holds its whole
// rectangle; -1 for none.
int groupBoxAround(const DialogTemplate &layout, int index) {
  const DialogItemTemplate &item = layout.items[index];
  for (int i = index - 1; i >= 0; --i) {
    const DialogItemTemplate &box = layout.items[i];
    if (isGroupBox(box) && box.x <= item.x && box.y <= item.y &&
        item.x + item.width <= box.x + box.width && item.y + item.height <= box.y + box.height)
      return i;
  }
  return -1;
}

// A control that shows no text of its own (a scroll bar) is named for assistive technology
// by the labels on its row to its left, or else by the group box around it.
QString labelFor(const DialogTemplate &layout, int index) {
  const DialogItemTemplate &item = layout.items[index];
  QStringList words;
  for (int i = 0; i < layout.itemCount; ++i) {
    const DialogItemTemplate &other = layout.items[i];
    if (isStaticText(other) && other.y == item.y && other.x < item.x && !isNumber(other.text))
      words << QString::fromLatin1(other.text);
  }
  if (!words.isEmpty())
    return words.join(QLatin1Char(' '));
  const int box = groupBoxAround(layout, index);
  return box >= 0 ? withoutMarks(layout.items[box].text) : QString();
}

// What assistive technology reads of a dialog's controls beyond their own texts. A radio
// button sits inside its group box, which names its group and counts its place in it, and
// takes the label just after it on its row into its name (a tempo and its metronome mark).
// A scroll bar's value is the number its field shows beside it. A dialog whose controls are
// all push buttons is described by its texts, which nothing else reads out.
void describeControls(const DialogTemplate &layout, const std::vector<WindowRecord *> &made,
                      WindowRecord *dialog) {
  bool onlyPushButtons = true;
  QStringList texts;
  for (int i = 0; i < layout.itemCount; ++i) {
    WindowRecord *control = made[static_cast<std::size_t>(i)];
    if (control == nullptr)
      continue;
    const DialogItemTemplate &item = layout.items[i];
    if (control->kind == WindowRecord::radioButton) {
      const int box = groupBoxAround(layout, i);
      if (WindowRecord *group = box >= 0 ? made[static_cast<std::size_t>(box)] : nullptr) {
        const QRect place = control->widget->geometry();
        control->widget->setParent(group->widget);
        control->widget->setGeometry(place.translated(-group->widget->pos()));
        if ((item.style & WS_VISIBLE) != 0)
          control->widget->show();
      }
    }
    if (control->kind == WindowRecord::radioButton || control->kind == WindowRecord::checkBox) {
      const int label = besideOnRow(layout, i, true, false, 4);
      if (WindowRecord *beside = label >= 0 ? made[static_cast<std::size_t>(label)] : nullptr) {
        control->widget->setAccessibleName(withoutMarks(item.text) + QStringLiteral(", ") +
                                           QString::fromLatin1(layout.items[label].text));
        // The label reads as the button's, not again on its own when the dialog opens.
        static_cast<QLabel *>(beside->widget.data())->setBuddy(control->widget);
      }
    }
    if (control->kind == WindowRecord::scrollBar) {
      int field = besideOnRow(layout, i, true, true, 4);
      if (field < 0)
        field = besideOnRow(layout, i, false, true, 4);
      if (field >= 0)
        control->shownValue = made[static_cast<std::size_t>(field)];
    }
    if (control->kind == WindowRecord::staticText)
      texts << QString::fromLatin1(item.text);
    else if (control->kind != WindowRecord::pushButton &&
             control->kind != WindowRecord::iconControl)
      onlyPushButtons = false;
  }
  if (onlyPushButtons)
    dialog->widget->setAccessibleDescription(texts.join(QStringLiteral(". ")));
}

bool onOneRow(const DialogItemTemplate &a, const DialogItemTemplate &b) {
  return a.y == b.y && a.height == b.height;
}

// A static text on the row of a button or a scroll bar is centred on the row, as the button's
// text and the bar's arrows are, so that its baseline is the button's.
bool besideAControl(const DialogTemplate &layout, int index) {
  const DialogItemTemplate &item = layout.items[index];
  for (int i = 0; i < layout.itemCount; ++i)
    if (i != index && onOneRow(item, layout.items[i]) && !isStaticText(layout.items[i]) &&
        !isGroupBox(layout.items[i]))
      return true;
  return false;
}

// Whether a control follows on the text's row within a few dialog units of its right edge.
bool directlyBeforeAControl(const DialogTemplate &layout, int index) {
  constexpr int near = 4;
  const DialogItemTemplate &item = layout.items[index];
  const int right = item.x + item.width;
  for (int i = 0; i < layout.itemCount; ++i)
    if (i != index && onOneRow(item, layout.items[i]) && layout.items[i].x >= right &&
        layout.items[i].x <= right + near)
      return true;
  return false;
}

void lineUpText(const DialogTemplate &layout, int index, WindowRecord *control) {
  auto *label = static_cast<StaticWidget *>(control->widget.data());
  if (besideAControl(layout, index))
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
  if ((layout.items[index].style & 0xF) == SS_RIGHT && directlyBeforeAControl(layout, index)) {
    label->clearance = textClearance();
    label->keepClear();
  }
}

WindowRecord *makeDialog(const DialogTemplate &layout, WindowRecord *owner, HINSTANCE instance) {
  auto *w = new WindowRecord;
  w->kind = WindowRecord::dialog;
  w->windowClass = &dialogClass();
  w->style = layout.style;
  WindowRecord *ownerTop = isLive(owner) ? topLevelOf(owner) : nullptr;
  auto *widget = new DialogWidget(w, ownerTop != nullptr ? ownerTop->widget.data() : nullptr);
  w->widget = widget;
  w->client = widget;
  widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  widget->setWindowTitle(QString::fromLatin1(layout.caption != nullptr ? layout.caption : ""));
  widget->setAccessibleName(widget->windowTitle());
  const QFont font = dialogFont(layout);
  widget->setFont(font);
  const BaseUnits units = baseUnitsOf(layout, font);
  widget->setFixedSize(layout.width * units.x / 4, layout.height * units.y / 8);
  liveWindows().push_back(w);
  std::vector<WindowRecord *> made;
  for (int i = 0; i < layout.itemCount; ++i) {
    const DialogItemTemplate &item = layout.items[i];
    WindowRecord *control = createDialogControl(w, item, pixelsOf(item, units), instance);
    made.push_back(control);
    if (control == nullptr)
      continue;
    control->widget->installEventFilter(&widget->keys);
    if (control->kind == WindowRecord::staticText)
      lineUpText(layout, i, control);
    if (control->kind == WindowRecord::scrollBar)
      control->widget->setAccessibleName(labelFor(layout, i));
  }
  describeControls(layout, made, w);
  return w;
}

int defaultIdOf(const DialogTemplate &layout) {
  for (int i = 0; i < layout.itemCount; ++i)
    if (std::strcmp(layout.items[i].className, "Button") == 0 &&
        (layout.items[i].style & 0xF) == BS_DEFPUSHBUTTON)
      return layout.items[i].id;
  return IDOK;
}

void runLoop(DialogRecord *record) {
  const QWidget *lastActive = nullptr;
  while (!record->ended && isLive(record->window)) {
    // The window that the dialog holds back does not stay in front of it: its activation
    // passes to the dialog. Windows without an owner (the scorecard, the help windows) stay
    // usable beside it.
    QWidget *dialog = record->window->widget;
    WindowRecord *held = windowOf(dialog->parentWidget());
    const QWidget *active = QApplication::activeWindow();
    if (active != lastActive) {
      lastActive = active;
      if (active != nullptr && active != dialog && held != nullptr && isLive(held) &&
          active == held->widget)
        dialog->activateWindow();
    }
    // In front, the dialog's keys always have a control to go to: the one that had them, or
    // else the first tab stop.
    const QWidget *focus = QApplication::focusWidget();
    if (active == dialog && (focus == nullptr || focus == dialog)) {
      WindowRecord *control = windowOf(dialog->focusWidget());
      if (control == nullptr || control->parent != record->window) {
        const std::vector<WindowRecord *> controls = controlsOf(record->window);
        WindowRecord *first = firstTabStop(controls);
        control = first != nullptr ? entryOf(controls, first) : nullptr;
      }
      focusControl(control, Qt::ActiveWindowFocusReason);
    }
    MSG message;
    if (takeQueued(record, &message)) {
      SendMessage(record->window, message.message, message.wParam, message.lParam);
      continue;
    }
    if (takeMessageBeside(held != nullptr ? topLevelOf(held) : nullptr, &message)) {
      DispatchMessage(&message);
      continue;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

} // namespace

namespace windowlayer {

void postToDialog(WindowRecord *control, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord *dialog = control != nullptr && !isTopLevel(control) ? control->parent : control;
  if (DialogRecord *record = recordOf(dialog))
    enqueue(record, MSG{dialog, message, wParam, lParam, 0, 0});
}

} // namespace windowlayer

FARPROC MakeProcInstance(DLGPROC procedure, HINSTANCE) {
  return &procInstances().emplace_back(ProcInstance{procedure});
}

void FreeProcInstance(FARPROC procedure) {
  auto &instances = procInstances();
  for (auto it = instances.begin(); it != instances.end(); ++it)
    if (&*it == procedure) {
      instances.erase(it);
      return;
    }
}

int DialogBox(HINSTANCE instance, const char *templateName, HWND parent, FARPROC procedure) {
  const DialogTemplate *layout = findDialogTemplate(instance, templateName);
  if (layout == nullptr || procedure == nullptr || procedure->procedure == nullptr)
    return -1;
  finishWindowSystemStart();
  DialogRecord record;
  record.procedure = procedure->procedure;
  record.defaultId = defaultIdOf(*layout);
  record.window = makeDialog(*layout, parent, instance);
  openDialogs().push_back(&record);
  WindowRecord *dialog = record.window;
  QWidget *widget = dialog->widget;
  const std::vector<WindowRecord *> controls = controlsOf(dialog);
  WindowRecord *first = firstTabStop(controls);
  const bool wantsFocus =
      SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) != 0;
  // True asks for the focus on the first tab stop, unless the procedure has put it somewhere;
  // the procedure may have disabled the one named before.
  first = firstTabStop(controls);
  if (wantsFocus && first != nullptr && widget->focusWidget() == nullptr)
    focusControl(entryOf(controls, first), Qt::TabFocusReason);
  if (!record.ended && isLive(dialog)) {
    widget->setWindowModality(Qt::WindowModal);
    askForFrame(widget, dialog->style);
    widget->show();
    widget->raise();
    widget->activateWindow();
    // The focused control shows its focus frame from the start, not only after a Tab.
    widget->setAttribute(Qt::WA_KeyboardFocusChange);
    runModal([&record] {
      runLoop(&record);
      return 0;
    });
  }
  openDialogs().erase(std::find(openDialogs().begin(), openDialogs().end(), &record));
  DestroyWindow(dialog);
  if (WindowRecord *owner = isLive(parent) ? topLevelOf(parent) : nullptr)
    if (owner->widget != nullptr) {
      if (owner->widget->isEnabled()) {
        owner->widget->activateWindow();
      } else {
        // A disabled owner cannot take the activation back. The windows still usable come up
        // over it, the newest on top and active, rather than staying behind it.
        QWidget *newest = nullptr;
        for (WindowRecord *w : liveWindows())
          if (w != owner && isTopLevel(w) && w->parent == nullptr && w->widget != nullptr &&
              w->widget->isVisible() && w->widget->isEnabled()) {
            w->widget->raise();
            newest = w->widget;
          }
        if (newest != nullptr)
          newest->activateWindow();
      }
    }
  return record.result;
}

bool EndDialog(HWND dialog, int result) {
  DialogRecord *record = recordOf(dialog);
  if (record == nullptr)
    return false;
  record->ended = true;
  record->result = result;
  return true;
}

void GetWindowRect(HWND window, RECT *rect) {
  *rect = RECT{};
  if (!isLive(window) || window->widget == nullptr)
    return;
  const QWidget *widget = window->widget;
  QRect outer;
  if (!isTopLevel(window))
    outer = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  else if (widget->isVisible())
    outer = widget->frameGeometry();
  else
    // Before the window manager has framed it: the caption that it will add.
    outer = QRect(widget->pos(),
                  QSize(widget->width(), widget->height() + GetSystemMetrics(SM_CYCAPTION)));
  rect->left = static_cast<std::int16_t>(outer.left());
  rect->top = static_cast<std::int16_t>(outer.top());
  rect->right = static_cast<std::int16_t>(outer.left() + outer.width());
  rect->bottom = static_cast<std::int16_t>(outer.top() + outer.height());
}

void OffsetRect(RECT *rect, int dx, int dy) {
  rect->left = static_cast<std::int16_t>(rect->left + dx);
  rect->right = static_cast<std::int16_t>(rect->right + dx);
  rect->top = static_cast<std::int16_t>(rect->top + dy);
  rect->bottom = static_cast<std::int16_t>(rect->bottom + dy);
}

HWND activeDialog() {
  return openDialogs().empty() ? nullptr : openDialogs().back()->window;
}

int pendingDialogMessages() {
  return openDialogs().empty() ? 0 : openDialogs().back()->queueCount;
}

int liveProcInstances() {
  return static_cast<int>(procInstances().size());
}
