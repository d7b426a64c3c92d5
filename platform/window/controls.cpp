// The controls of dialogs over Qt widgets: push buttons, radio buttons and check boxes that
// only the program checks (or that check themselves), group boxes, static texts, icons and
// scroll bars that move only when the program sets them.
#include "platform/window/dialog_internal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace windowlayer;

namespace {

// The low four bits of a button's style are one number for its type; the bits above them are
// separate flags such as WS_TABSTOP, so they have to be masked off before comparing with a BS_
// value.
DWORD buttonType(DWORD style) {
  return style & 0xF;
}

// A null text counts as empty, and each byte becomes one character, read as Latin-1.
QString shownText(const char *text) {
  return QString::fromLatin1(text != nullptr ? text : "");
}

// The command is queued, not sent: the procedure runs later from runLoop and not inside Qt's click
// handling.
void postCommand(WindowRecord *w) {
  postToDialog(w, WM_COMMAND, static_cast<WPARAM>(w->id), 0);
}

class DialogButtonWidget final : public QPushButton, public WindowWidget {
public:
  DialogButtonWidget(WindowRecord *w, QWidget *parent) : QPushButton(parent) {
    record = w;
    setFocusPolicy(Qt::StrongFocus);
    // The focused push button is the one Enter presses, and it shows so.
    setAutoDefault(true);
    // Qt emits clicked for a click but not for setChecked, so changes made by the program do not
    // come back as commands.
    connect(this, &QPushButton::clicked, [w] { clickControl(w); });
  }
};

// Radio buttons and check boxes keep their check until the program or, for an automatic
// radio button, clickControl changes it.
class RadioWidget final : public QRadioButton, public WindowWidget {
public:
  RadioWidget(WindowRecord *w, QWidget *parent) : QRadioButton(parent) {
    record = w;
    setFocusPolicy(Qt::StrongFocus);
    // A group of its own that checks nothing: the button still reads as a radio button to
    // assistive technology, and its siblings never clear it.
    auto *own = new QButtonGroup(this);
    // Without exclusivity setChecked(false) can also clear a checked button, which Qt refuses in
    // an exclusive group. CheckRadioButton and clickControl need this, as they may clear the old
    // choice before they reach the new one.
    own->setExclusive(false);
    own->addButton(this);
    connect(this, &QRadioButton::clicked, [w] { clickControl(w); });
  }

protected:
  // Qt calls this on a click, before it emits clicked, to toggle the check. Doing nothing here
  // leaves the state to clickControl and the program; setChecked does not pass through it.
  void nextCheckState() override {}
};

class CheckWidget final : public QCheckBox, public WindowWidget {
public:
  CheckWidget(WindowRecord *w, QWidget *parent) : QCheckBox(parent) {
    record = w;
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::clicked, [w] { clickControl(w); });
  }

protected:
  void nextCheckState() override {}
};

class GroupWidget final : public QGroupBox, public WindowWidget {
public:
  GroupWidget(WindowRecord *w, QWidget *parent) : QGroupBox(parent) {
    record = w;
    setFocusPolicy(Qt::NoFocus);
  }
};

class IconWidget final : public QLabel, public WindowWidget {
public:
  IconWidget(WindowRecord *w, QWidget *parent) : QLabel(parent) { record = w; }
};

// Every action of the mouse, the wheel and the keyboard becomes a WM_HSCROLL code for the
// procedure, and the thumb goes back to where the program put it.
class ScrollBarWidget final : public QScrollBar, public WindowWidget {
public:
  ScrollBarWidget(WindowRecord *w, QWidget *parent) : QScrollBar(Qt::Horizontal, parent) {
    record = w;
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Until SetScrollRange is called the range is empty and the position stays 0.
    setRange(0, 0);
    setSingleStep(1);
    setPageStep(0);
    // Qt emits actionTriggered after it has moved the slider position but before it takes that
    // position over as the value. onAction uses this moment to undo the move.
    connect(this, &QAbstractSlider::actionTriggered, [this](int action) { onAction(action); });
    // A thumb pressed and let go without a move ends where it stands, not where an earlier
    // drag ended.
    connect(this, &QAbstractSlider::sliderPressed, [this] { trackPosition = value(); });
  }

protected:
  // The base class lets go of the slider, so whether it was held must be read first. The final
  // position comes from trackPosition, since the thumb itself is already back at value(). A drag
  // from 40 to 55 ends with SB_THUMBPOSITION 55, then SB_ENDSCROLL.
  void mouseReleaseEvent(QMouseEvent *event) override {
    const bool dragging = isSliderDown();
    QScrollBar::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
      return;
    if (dragging)
      post(SB_THUMBPOSITION, trackPosition);
    post(SB_ENDSCROLL, 0);
  }

  // Keys with a scroll code are posted and kept from QScrollBar. The dialog's key filter lets the
  // arrow keys through to here while a scroll bar has the focus.
  void keyPressEvent(QKeyEvent *event) override {
    const int code = keyCode(event->key());
    if (code < 0) {
      QScrollBar::keyPressEvent(event);
      return;
    }
    post(code, 0);
    event->accept();
  }

  void keyReleaseEvent(QKeyEvent *event) override {
    if (keyCode(event->key()) < 0) {
      QScrollBar::keyReleaseEvent(event);
      return;
    }
    // A held key repeats its release too; leaving those out gives many line codes but a single
    // SB_ENDSCROLL when the key really comes up.
    if (!event->isAutoRepeat())
      post(SB_ENDSCROLL, 0);
    event->accept();
  }

  // One line for each notch of the wheel, as the arrows give.
  void wheelEvent(QWheelEvent *event) override {
    // Qt reports 120 for one notch, positive for up. A delta of -240 posts SB_LINEDOWN twice and
    // then SB_ENDSCROLL once; a delta below 120 either way posts nothing.
    const int delta =
        event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    for (int notches = std::abs(delta) / 120; notches > 0; --notches)
      post(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    if (std::abs(delta) >= 120)
      post(SB_ENDSCROLL, 0);
    event->accept();
  }

private:
  // Gives -1 for a key that the bar does not take; both key handlers test for a negative code, so
  // a press and its release are treated alike.
  static int keyCode(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return SB_LINEUP;
    case Qt::Key_Right:
    case Qt::Key_Down:
      return SB_LINEDOWN;
    case Qt::Key_PageUp:
      return SB_PAGEUP;
    case Qt::Key_PageDown:
      return SB_PAGEDOWN;
    case Qt::Key_Home:
      return SB_TOP;
    case Qt::Key_End:
      return SB_BOTTOM;
    default:
      return -1;
    }
  }

  // Translates Qt's slider action to a scroll code, puts the thumb back and posts the code. With
  // the value at 40, a step to the right puts the slider at 41; it returns to 40, SB_LINEDOWN is
  // posted, and the bar moves when the procedure calls SetScrollPos.
  void onAction(int action) {
    if (restoring)
      return;
    int code = -1;
    int position = 0;
    switch (action) {
    case SliderSingleStepSub:
      code = SB_LINEUP;
      break;
    case SliderSingleStepAdd:
      code = SB_LINEDOWN;
      break;
    case SliderPageStepSub:
      code = SB_PAGEUP;
      break;
    case SliderPageStepAdd:
      code = SB_PAGEDOWN;
      break;
    case SliderToMinimum:
      code = SB_TOP;
      break;
    case SliderToMaximum:
      code = SB_BOTTOM;
      break;
    case SliderMove:
      code = SB_THUMBTRACK;
      // The dragged position has to be read before the thumb is put back below, which overwrites
      // it.
      position = sliderPosition();
      trackPosition = position;
      break;
    default:
      return;
    }
    // Putting the thumb back moves the slider as well; the flag makes onAction ignore any action
    // raised by that, so it cannot be posted as the user's.
    restoring = true;
    setSliderPosition(value());
    restoring = false;
    post(code, position);
  }

  // The code goes in the low word and the position in the high word, so a position has 16 bits: -1
  // travels as 0xFFFF and must be read back as signed. lParam carries the bar's record, which
  // tells the procedure which bar moved.
  void post(int code, int position) {
    postToDialog(record, WM_HSCROLL,
                 static_cast<WPARAM>(MAKELONG(static_cast<std::uint16_t>(code),
                                              static_cast<std::uint16_t>(position))),
                 reinterpret_cast<LPARAM>(record));
  }

  bool restoring = false;
  // The last position of a drag, kept for the release because the slider's own position is reset
  // after each move.
  int trackPosition = 0;
};

// Which kind of control the template's class and style make; frame for none that a dialog
// can hold.
WindowRecord::Kind kindOf(const DialogItemTemplate &item) {
  if (std::strcmp(item.className, "Button") == 0) {
    switch (buttonType(item.style)) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return WindowRecord::pushButton;
    case BS_CHECKBOX:
      return WindowRecord::checkBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return WindowRecord::radioButton;
    case BS_GROUPBOX:
      return WindowRecord::groupBox;
    default:
      return WindowRecord::frame;
    }
  }
  if (std::strcmp(item.className, "Static") == 0)
    return (item.style & 0xF) == SS_ICON ? WindowRecord::iconControl : WindowRecord::staticText;
  if (std::strcmp(item.className, "ScrollBar") == 0)
    return WindowRecord::scrollBar;
  return WindowRecord::frame;
}

// Text starts at the top here; lineUpText may later centre it vertically, keeping the horizontal
// part.
Qt::Alignment staticAlignment(DWORD style) {
  switch (style & 0xF) {
  case SS_CENTER:
    return Qt::AlignHCenter | Qt::AlignTop;
  case SS_RIGHT:
    return Qt::AlignRight | Qt::AlignTop;
  default:
    return Qt::AlignLeft | Qt::AlignTop;
  }
}

// The icon at the size the font's resolution gives a 32-pixel icon.
int iconSize() {
  // At 96 dots per inch this gives 32 pixels, at 144 it gives 48.
  return static_cast<int>(32 * fontDotsPerInch() / 96 + 0.5);
}

} // namespace

namespace windowlayer {

QString withoutMarks(const char *text) {
  QString shown = shownText(text);
  // Removes each & that no other & follows. In "&Save && Exit" that takes the first & and the
  // second of the pair, leaving "Save & Exit"; the replacement after it halves the pairs that
  // longer runs still hold.
  shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

WindowRecord *createDialogControl(WindowRecord *dialog, const DialogItemTemplate &item,
                                  const QRect &pixels, HINSTANCE instance) {
  const WindowRecord::Kind kind = kindOf(item);
  if (kind == WindowRecord::frame)
    return nullptr;
  // The record comes before its widget, whose constructor stores the pointer and captures it for
  // clicks.
  auto *w = new WindowRecord;
  w->kind = kind;
  w->parent = dialog;
  w->id = item.id;
  w->style = item.style;
  // The dialog's client widget must already be set, as makeDialog does before it makes the
  // controls.
  QWidget *parent = dialog->client;
  QWidget *widget = nullptr;
  QRect place = pixels;
  switch (kind) {
  case WindowRecord::pushButton: {
    auto *button = new DialogButtonWidget(w, parent);
    button->setDefault(buttonType(item.style) == BS_DEFPUSHBUTTON);
    widget = button;
    break;
  }
  case WindowRecord::radioButton:
    widget = new RadioWidget(w, parent);
    break;
  case WindowRecord::checkBox:
    widget = new CheckWidget(w, parent);
    break;
  case WindowRecord::groupBox:
    widget = new GroupWidget(w, parent);
    break;
  case WindowRecord::staticText: {
    auto *label = new StaticWidget(w, parent);
    label->setAlignment(staticAlignment(item.style));
    widget = label;
    break;
  }
  case WindowRecord::iconControl: {
    auto *icon = new IconWidget(w, parent);
    const int size = iconSize();
    if (HICON loaded = LoadIcon(instance, item.text))
      icon->setPixmap(iconOf(loaded).pixmap(size, size));
    // A module's icons are the program's own: a screen reader says whose, rather than
    // announcing an image without a name.
    icon->setAccessibleName(QApplication::applicationName() + QStringLiteral(" icon"));
    // An icon with no width or no height in the template takes the icon's size and keeps its
    // corner.
    if (place.width() == 0 || place.height() == 0)
      place.setSize(QSize(size, size));
    widget = icon;
    break;
  }
  case WindowRecord::scrollBar:
    widget = new ScrollBarWidget(w, parent);
    break;
  default:
    break;
  }
  w->widget = widget;
  widget->setGeometry(place);
  // Appending in template order matters: controlsOf keeps this order, and Tab, the arrow keys and
  // groupAround depend on it.
  liveWindows().push_back(w);
  // For an icon, item.text names the picture and is no caption.
  if (kind != WindowRecord::iconControl)
    SetWindowText(w, item.text);
  if ((item.style & WS_VISIBLE) != 0)
    widget->show();
  return w;
}

// baseUnitsOf widens the dialog's units until this room fits the item's width; 0 asks for no
// widening. A room of 90 pixels on 40 dialog units needs a horizontal unit of 9, as 40 * 9 / 4 is
// 90.
int controlTextRoom(const DialogItemTemplate &item, const QFont &font) {
  const WindowRecord::Kind kind = kindOf(item);
  if (item.text == nullptr || kind == WindowRecord::iconControl || kind == WindowRecord::scrollBar)
    return 0;
  const QFontMetrics metrics(font);
  const int text = metrics.horizontalAdvance(withoutMarks(item.text));
  const QStyle *style = QApplication::style();
  switch (kind) {
  case WindowRecord::pushButton:
    return text + 2 * style->pixelMetric(QStyle::PM_ButtonMargin) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  // With a text of 60 pixels, an indicator of 16 and a spacing of 6 the room is 60 + 16 + 6 + 2 +
  // 6 = 90, the last 6 being the clearance.
  case WindowRecord::radioButton:
    return text + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 2 + textClearance();
  case WindowRecord::checkBox:
    return text + style->pixelMetric(QStyle::PM_IndicatorWidth) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2 + textClearance();
  case WindowRecord::groupBox:
    return text + 2 * metrics.averageCharWidth();
  case WindowRecord::staticText:
    // A centred line has the whole width to itself.
    return (item.style & 0xF) == SS_CENTER ? text : text + textClearance();
  default:
    return text;
  }
}

// controlTextRoom and lineUpText share this value, so the space measured is the space kept.
int textClearance() {
  return QApplication::style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
}

// Mouse clicks, arrow keys and mnemonics all end here. A control that is gone or disabled neither
// changes nor posts.
void clickControl(WindowRecord *control) {
  if (!isLive(control) || control->widget == nullptr || !control->widget->isEnabled())
    return;
  // A plain BS_RADIOBUTTON skips this and just posts; its procedure sets the check, for example
  // with CheckRadioButton.
  if (control->kind == WindowRecord::radioButton &&
      buttonType(control->style) == BS_AUTORADIOBUTTON) {
    // An automatic radio button checks itself and clears the others of its group.
    const std::vector<WindowRecord *> controls = controlsOf(control->parent);
    const auto [first, last] = groupAround(controls, control);
    for (int i = first; i < last; ++i)
      if (controls[i]->kind == WindowRecord::radioButton)
        static_cast<QAbstractButton *>(controls[i]->widget.data())
            ->setChecked(controls[i] == control);
  }
  // Posted after the checks are set, so the procedure already finds the new choice with
  // IsDlgButtonChecked.
  postCommand(control);
}

// A null dialog gives an empty list; without that test it would match top-level windows, whose
// parent is null.
std::vector<WindowRecord *> controlsOf(WindowRecord *dialog) {
  std::vector<WindowRecord *> controls;
  for (WindowRecord *w : liveWindows())
    if (w->parent == dialog && dialog != nullptr)
      controls.push_back(w);
  return controls;
}

// The control must be in the list, as the walk back begins by reading its style. With WS_GROUP on
// controls 0 and 3, control 2 walks back to 0 and forward to 3, giving {0, 3}; control 3 starts
// its own group.
std::pair<int, int> groupAround(const std::vector<WindowRecord *> &controls,
                                const WindowRecord *control) {
  int index = 0;
  while (index < static_cast<int>(controls.size()) && controls[index] != control)
    ++index;
  int first = index;
  while (first > 0 && (controls[first]->style & WS_GROUP) == 0)
    --first;
  int last = index + 1;
  while (last < static_cast<int>(controls.size()) && (controls[last]->style & WS_GROUP) == 0)
    ++last;
  return {first, last};
}

} // namespace windowlayer

using namespace windowlayer;

// If several controls share an id, the one created first is found.
HWND GetDlgItem(HWND dialog, int id) {
  for (WindowRecord *w : liveWindows())
    if (w->parent == dialog && dialog != nullptr && w->id == id)
      return w;
  return nullptr;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, bool isSigned) {
  // The longest result, "-2147483648", takes 12 bytes with its end. The value 0xFFFFFFFF prints as
  // "-1" when signed and "4294967295" when not.
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetWindowText(GetDlgItem(dialog, id), text);
}

namespace {

// The test of the kind is what makes the cast valid; for other controls the check functions do
// nothing or report unchecked.
QAbstractButton *checkable(HWND control) {
  if (!isLive(control) ||
      (control->kind != WindowRecord::radioButton && control->kind != WindowRecord::checkBox))
    return nullptr;
  return static_cast<QAbstractButton *>(control->widget.data());
}

} // namespace

// Both ends of the range are included and ids without a checkable control are passed over. With 10
// to 12 and check 11, 10 and 12 are cleared; a check outside the range clears them all.
void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (QAbstractButton *button = checkable(GetDlgItem(dialog, id)))
      button->setChecked(id == check);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  if (QAbstractButton *button = checkable(GetDlgItem(dialog, id)))
    button->setChecked(check != BST_UNCHECKED);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  const QAbstractButton *button = checkable(GetDlgItem(dialog, id));
  return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// The id is cut to 16 bits, so -1 comes back as 65535.
std::uint16_t GetWindowWord(HWND window, int offset) {
  if (!isLive(window) || offset != GWW_ID)
    return 0;
  return static_cast<std::uint16_t>(window->id);
}

namespace {

QScrollBar *scrollBarOf(HWND window, int bar) {
  if (bar != SB_CTL || !isLive(window) || window->kind != WindowRecord::scrollBar)
    return nullptr;
  return static_cast<QScrollBar *>(window->widget.data());
}

} // namespace

// Qt pulls the current position into the new range. Changes made here and in SetScrollPos trigger
// no slider action, so no WM_HSCROLL follows.
void SetScrollRange(HWND window, int bar, int minimum, int maximum, bool) {
  if (QScrollBar *scroll = scrollBarOf(window, bar))
    scroll->setRange(minimum, maximum);
}

// The position is held within the range, so the range has to be set first: with 0 to 100, asking
// for 120 gives 100.
int SetScrollPos(HWND window, int bar, int position, bool) {
  QScrollBar *scroll = scrollBarOf(window, bar);
  if (scroll == nullptr)
    return 0;
  const int previous = scroll->value();
  scroll->setValue(position);
  return previous;
}

// During a drag this is still the position the program set, not the one under the mouse.
int GetScrollPos(HWND window, int bar) {
  const QScrollBar *scroll = scrollBarOf(window, bar);
  return scroll != nullptr ? scroll->value() : 0;
}
