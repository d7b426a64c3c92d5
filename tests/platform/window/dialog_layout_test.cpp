// The program's dialogs as drawn, at the resolution the test program runs at (it runs at 96
// and at 192 dpi): no text touches the control beside it on its row, and a static text beside
// a button stands on the same baseline as the button's text.
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "resources/program_resources.h"
#include "tests/platform/window/dialog_driver.h"
#include "tests/platform/window/window_test_support.h"

#include <QFontMetrics>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What a control of the dialog shows, in the dialog's pixels.
struct Shown {
  std::string name;
  QRect box;  // the control's place
  QRect ink;  // the dark pixels inside it: text, indicator, arrows, frames
  QRect text; // the dark pixels of its text alone (for a radio button or check box, beside
              // the indicator); empty where there is no text
  bool isStatic = false;
  bool isButton = false;
};

// Dark enough to be seen against the dialog's grey: text, indicators' rings, frames.
bool dark(QRgb pixel) {
  return qGray(pixel) < 200;
}

QRect inkIn(const QImage &image, const QRect &area) {
  QRect ink;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (dark(image.pixel(x, y)))
        ink |= QRect(x, y, 1, 1);
  return ink;
}

std::vector<Shown> shownControls(const DialogTemplate &layout, QWidget *box, const QImage &image) {
  std::vector<Shown> controls;
  for (int i = 0; i < layout.itemCount; ++i) {
    const DialogItemTemplate &item = layout.items[i];
    const bool button = std::strcmp(item.className, "Button") == 0;
    if ((button && (item.style & 0xF) == BS_GROUPBOX) || item.width == 0)
      continue;
    // The control is found by its place, in the dialog's units: a quarter of the character
    // width across, an eighth of the font's height down.
    int unitX = 1;
    while (layout.width * unitX / 4 < box->width())
      ++unitX;
    const int unitY = QFontMetrics(box->font()).height();
    QWidget *widget = nullptr;
    for (QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() &&
          child->geometry().topLeft() == QPoint(item.x * unitX / 4, item.y * unitY / 8))
        widget = child;
    if (widget == nullptr)
      continue;
    Shown shown;
    shown.name = item.text != nullptr ? item.text : item.className;
    shown.box = widget->geometry();
    shown.ink = inkIn(image, shown.box);
    shown.isStatic = std::strcmp(item.className, "Static") == 0 && (item.style & 0xF) != SS_ICON;
    shown.isButton = button;
    QRect textArea = shown.box;
    if (auto *radio = qobject_cast<QAbstractButton *>(widget); radio != nullptr) {
      QStyleOptionButton option;
      option.initFrom(radio);
      const QStyle::SubElement contents = qobject_cast<QRadioButton *>(radio) != nullptr
                                              ? QStyle::SE_RadioButtonContents
                                              : QStyle::SE_CheckBoxContents;
      if ((item.style & 0xF) != BS_PUSHBUTTON && (item.style & 0xF) != BS_DEFPUSHBUTTON)
        textArea = radio->style()
                       ->subElementRect(contents, &option, radio)
                       .translated(shown.box.topLeft());
    }
    if (item.text != nullptr)
      shown.text = inkIn(image, textArea);
    controls.push_back(shown);
  }
  return controls;
}

bool sameRow(const Shown &a, const Shown &b) {
  const int overlap =
      std::min(a.box.bottom(), b.box.bottom()) - std::max(a.box.top(), b.box.top()) + 1;
  return overlap * 2 > std::min(a.box.height(), b.box.height());
}

// Each dialog of the program, drawn once, and what its controls show.
template <typename Check> void forEachProgramDialog(Check check) {
  HINSTANCE program = testInstance();
  for (const char *name : {"OptionsBox", "TempoBox", "MIDIBox", "AboutBox"}) {
    const DialogTemplate *layout = findDialogTemplate(program, name);
    ASSERT_NE(layout, nullptr) << name;
    DialogDriver driver({[&](HWND dialog) {
      QWidget *box = widgetOf(dialog);
      // The focus, on OK, frames no text on a row with others.
      SetFocus(GetDlgItem(dialog, IDOK));
      QApplication::processEvents();
      const QImage image = box->grab().toImage();
      check(name, shownControls(*layout, box, image));
      press(dialog, Qt::Key_Escape);
    }});
    FARPROC procedure = MakeProcInstance(endAtOnce, program);
    DialogBox(program, name, nullptr, procedure);
    FreeProcInstance(procedure);
    EXPECT_TRUE(driver.allStepsRan()) << name;
  }
}

TEST(DialogLayout, NoTextTouchesTheControlBesideIt) {
  forEachProgramDialog([](const char *name, const std::vector<Shown> &controls) {
    // A text stands at least as far from the control after it as a radio button's text
    // from its own circle, so that it reads as its own control's.
    const int gap = QApplication::style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    for (const Shown &left : controls) {
      const Shown *right = nullptr;
      for (const Shown &other : controls)
        if (&other != &left && sameRow(left, other) && other.box.left() >= left.box.right() &&
            (right == nullptr || other.box.left() < right->box.left()))
          right = &other;
      if (right == nullptr || left.ink.isEmpty() || right->ink.isEmpty())
        continue;
      EXPECT_GE(right->ink.left() - left.ink.right() - 1, gap)
          << name << ": " << left.name << " and " << right->name;
    }
  });
}

TEST(DialogLayout, AStaticTextStandsOnTheBaselineOfTheButtonBesideIt) {
  forEachProgramDialog([](const char *name, const std::vector<Shown> &controls) {
    for (const Shown &label : controls) {
      if (!label.isStatic || label.text.isEmpty())
        continue;
      for (const Shown &button : controls) {
        if (!button.isButton || button.text.isEmpty() || !sameRow(label, button) ||
            button.box.top() != label.box.top() || button.box.height() != label.box.height())
          continue;
        // Letters and digits without descenders have one height in the font: the tops of
        // their ink line up where their baselines do.
        EXPECT_LE(std::abs(label.text.top() - button.text.top()), 1)
            << name << ": " << label.name << " beside " << button.name;
      }
    }
  });
}

} // namespace
