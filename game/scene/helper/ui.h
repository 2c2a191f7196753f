// The widgets every screen is built from: buttons, group buttons and the button bar.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/runtime/timers.h"

class ButtonGroup;

enum class ButtonPhase { Press, Release };
// The callback's true stops the touch at the button.
struct ButtonEvent {
  ButtonPhase phase = ButtonPhase::Press;
  ButtonGroup* target = nullptr;
};
using ButtonCallback = std::function<bool(const ButtonEvent&)>;

// A button's root. Children: the resting face, then the pressed face when there is one. Callers
// hang their own values (id, numId, ...) on `fields` and read them back from the event's target.
class ButtonGroup : public eng::Group {
 public:
  eng::GroupPtr restingFace;
  eng::GroupPtr pressedFace;  // nullptr without a pressed look
  eng::ObjectPtr default_;    // the resting picture (`default`; newButton only)
  eng::ObjectPtr over;        // the pressed picture (newButton only)
  bool stopReceiveTouchEvent = false;
  bool isFocus = false;
  bool afterMusic = false;
  std::function<void()> reset;  // swipe-page buttons: brings back the resting face
  ButtonCallback onEvent;

  void showPressed(bool pressed);
  // The sound of the sounding picture: the resting face's second child, else the face itself.
  std::optional<int> tiedSound() const;

  bool standardTouch(const eng::TouchEvent& e);
  bool swipePageTouch(const eng::TouchEvent& e);

 private:
  bool report(ButtonPhase phase);
  int heldTouch_ = -1;
  eng::Point pressStart_;  // where the held touch went down
};
using ButtonPtr = std::shared_ptr<ButtonGroup>;

struct ButtonOptions {
  std::string default_;             // catalogue key of the resting picture
  std::optional<std::string> over;  // key of the pressed picture
  double overScale = 1;
  double touchSizeScale = 1;
  std::optional<int> tiedAudioId;  // replaces the resting picture's sound
  bool afterMusic = false;         // sound at release instead of press
  ButtonCallback onEvent;
};
ButtonPtr newButton(const ButtonOptions& opts);

// One picture of a group button. type 2: the file `name` at its natural size from the storage
// area `path` ("documents", "temporary", a folder's full path, else the resources); otherwise the
// catalogue key `name`.
enum class PictureKind { Catalogue = 0, File = 2 };
struct PictureRecord {
  PictureRecord() = default;
  PictureRecord(std::string key, PictureKind kind = PictureKind::Catalogue, std::string area = {})
      : name(std::move(key)), type(kind), path(std::move(area)) {}
  std::string name;
  PictureKind type = PictureKind::Catalogue;
  std::string path;
  std::optional<double> offsetX, offsetY, xScale, yScale;  // filled in with their defaults
};

struct GroupButtonOptions {
  std::vector<PictureRecord>* defaultList = nullptr;
  std::vector<PictureRecord>* overList = nullptr;  // may be the same list as defaultList
  double overScale = 1;
  bool canMoved = false;  // on a swipeable page: never holds the touch
  ButtonCallback onEvent;
};
ButtonPtr newGroupButton(const GroupButtonOptions& opts);

// The button last pressed in a group. Buttons record themselves on their parent when pressed;
// pages that host swipe-page buttons read it back to reset the button when they take a drag.
// Kept beside the display tree, weakly on both sides, so any group can host buttons.
void setFocusChild(eng::Group& parent, ButtonGroup& child);
ButtonPtr focusChildOf(const eng::Group& parent);

class ButtonBarRowGroup;

// target: the row. touch: the finger's touch-down; absent when a row is selected at build time.
struct ButtonBarEvent {
  ButtonBarRowGroup* target = nullptr;
  std::optional<eng::TouchEvent> touch;
};

struct ButtonBarRow {
  std::string defaultImage;  // key of the row's picture
  std::string overImage;     // key of the highlight
  double x = 0, y = 0;
  double offsetX = 0, offsetY = 0;  // highlight shift from the picture
  double touchSizeScale = 1;
  bool selected = false;
  std::optional<bool> setColor;  // true: both pictures tinted with `color`
  eng::Color color;
  double width = 0;
  std::function<void(const ButtonBarEvent&)> onPress;
};

class ButtonBar;

class ButtonBarRowGroup : public eng::Group {
 public:
  ButtonBarRow record;  // the row record as given
  int id = 0;           // row number from 1
  eng::ObjectPtr defImage, overImage;
  eng::GroupPtr restingPart, highlightPart;
  bool selected = false;
  std::function<void(const ButtonBarEvent&)> onPress;
  double offsetX = 0, offsetY = 0;
  bool canTouch = true;
  double delay = 10;        // ms from touch-down to selection
  eng::TimerPtr tapDelay;   // the pending selection of the current touch
  eng::TouchEvent tapDown;  // that touch's touch-down

  ButtonBar* bar() const;
  void showSelected(bool on);
};
using ButtonBarRowPtr = std::shared_ptr<ButtonBarRowGroup>;

class ButtonBar : public eng::Group {
 public:
  int defaultSelectedId = 0;
  int currentSelectedId = 0;
  std::weak_ptr<ButtonBarRowGroup> focusChild;  // the row last touched

  ButtonBarRowGroup* row(int id) const;
  // Makes row k the selected one and calls its onPress with the event.
  void select(int k, const ButtonBarEvent& e);
};
using ButtonBarPtr = std::shared_ptr<ButtonBar>;

// mode: the game always passes "tableView".
ButtonBarPtr newButtonBar(const std::vector<ButtonBarRow>& rows,
                          const std::string& mode = "tableView");
