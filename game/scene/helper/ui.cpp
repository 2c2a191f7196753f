// Buttons, group buttons and the button bar on the engine's touch dispatch.
#include "game/scene/helper/ui.h"

#include <cmath>
#include <map>

#include "engine/files/folders.h"
#include "engine/input/touch.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"

namespace {

// Stays silent both when there is no id and when the sound loader has not been created, so callers
// can pass the result of a lookup straight through.
void playSound(std::optional<int> id) {
  if (id && mySoundLoader) mySoundLoader->play(*id);
}

// A missing field and one that holds something other than a number both count as "no sound", so
// the typed read below cannot fail.
std::optional<int> soundField(const eng::DisplayObject& o) {
  auto it = o.fields.find("tiedAudioId");
  if (it == o.fields.end() || !it->is_number()) return std::nullopt;
  return it->get<int>();
}

// Never returns null. An unknown key, or a missing catalogue, yields a 1 by 1 rectangle with alpha
// 0 named after the key, so callers can place, scale and insert the result without a check.
eng::ObjectPtr catalogued(const std::string& key) {
  eng::ObjectPtr o = Image ? Image->createImage(key) : nullptr;
  if (!o) {
    eng::print("No picture for key " + key);
    o = eng::newRect(0, 0, 1, 1);
    o->alpha = 0;
    o->name = key;
  }
  return o;
}

// Logical size of a freshly created picture, before the caller places it.
void sizeOf(const eng::DisplayObject& o, double& w, double& h) {
  // The absolute scale keeps the size positive for mirrored pictures: a local width of 40 at
  // xScale -0.5 gives 20.
  eng::Box b = o.localBounds();
  w = b.width() * std::abs(o.xScale);
  h = b.height() * std::abs(o.yScale);
}

// Adds a nearly transparent rectangle to a face, so that the area answering a finger can differ in
// size from the picture.
std::shared_ptr<eng::Rect> touchArea(double w, double h, double alpha, eng::Group* parent) {
  auto r = eng::newRect(0, 0, w, h, parent);
  r->alpha = alpha;
  return r;
}

// The folder a picture record names: "documents", "temporary", a folder path, or the resources
// (returned as "").
std::string storageFolder(const std::string& path) {
  if (path == "documents" || path == "DocumentsDirectory")
    return eng::folderPath(eng::Folder::Documents);
  if (path == "temporary" || path == "TemporaryDirectory")
    return eng::folderPath(eng::Folder::Temporary);
  if (!path.empty() && path.front() == '/') return path;
  return "";
}

// A file that cannot be measured is only logged. The image object is still returned, so the face
// keeps one child per record.
eng::ObjectPtr fromFile(const PictureRecord& r) {
  auto img = std::make_shared<eng::Image>();
  img->path = r.name;
  img->folder = storageFolder(r.path);
  img->name = r.name;
  std::string full = img->folder.empty() ? eng::pathFor(r.name) : img->folder + "/" + r.name;
  int w = 0, h = 0;
  if (!eng::pictureSize(full, &w, &h)) eng::print("Picture file missing: " + full);
  img->width = w;
  img->height = h;
  return img;
}

// Builds one face from its records, stacking pictures in list order. The defaults are written back
// into the caller's list, so when both faces share a list the second pass finds them already
// filled in.
eng::GroupPtr buildFace(std::vector<PictureRecord>& list) {
  auto face = eng::newGroup();
  for (PictureRecord& r : list) {
    if (!r.offsetX) r.offsetX = 0;
    if (!r.offsetY) r.offsetY = 0;
    if (!r.xScale) r.xScale = 1;
    // Must follow the xScale default, because a record giving only xScale = 0.5 is meant to shrink
    // evenly to 0.5 by 0.5.
    if (!r.yScale) r.yScale = *r.xScale;
    eng::ObjectPtr pic = r.type == PictureKind::File ? fromFile(r) : catalogued(r.name);
    pic->translate(*r.offsetX, *r.offsetY);
    pic->scale(*r.xScale, *r.yScale);
    face->insert(pic);
  }
  // The first picture's sound is copied to the face itself, where swipePageTouch looks for it, as
  // does tiedSound when the face has fewer than two children.
  if (face->numChildren() > 0) {
    auto sound = soundField(*face->at(0));
    if (sound) face->fields["tiedAudioId"] = *sound;
  }
  return face;
}

// Routes touches to the given member function. The listener holds the button weakly, so it does
// not keep it alive; the lock keeps it alive during the call, even if a callback drops the last
// other reference.
template <class Handler>
void listen(const ButtonPtr& b, Handler handler) {
  std::weak_ptr<ButtonGroup> weak = b;
  b->addTouchListener([weak, handler](const eng::TouchEvent& e) {
    ButtonPtr self = weak.lock();
    return self && !self->removed() ? ((*self).*handler)(e) : false;
  });
}

// Records are keyed by the parent's raw address, which a later group may reuse. `shared` tells
// whether the weak parent pointer can be used to detect that.
struct FocusRecord {
  std::weak_ptr<eng::DisplayObject> parent;
  bool shared = false;  // the parent was owned by a shared pointer when recorded
  std::weak_ptr<eng::DisplayObject> child;
};
std::map<const eng::Group*, FocusRecord>& focusRecords() {
  static std::map<const eng::Group*, FocusRecord> records;
  return records;
}

}  // namespace

void setFocusChild(eng::Group& parent, ButtonGroup& child) {
  auto& records = focusRecords();
  // Drops the records of parents that have since died, so the map does not grow with each page
  // opened. Parents not owned by a shared pointer cannot be checked this way and stay.
  for (auto it = records.begin(); it != records.end();) {
    if (it->second.shared && it->second.parent.expired())
      it = records.erase(it);
    else
      ++it;
  }
  FocusRecord r;
  r.parent = parent.weak_from_this();
  r.shared = !r.parent.expired();
  r.child = child.weak_from_this();
  records[&parent] = r;
}

ButtonPtr focusChildOf(const eng::Group& parent) {
  auto& records = focusRecords();
  auto it = records.find(&parent);
  if (it == records.end()) return nullptr;
  // An expired or different parent means the address now belongs to another group, so the old
  // record must not answer for it.
  if (it->second.shared && it->second.parent.lock().get() != &parent) {
    records.erase(it);
    return nullptr;
  }
  auto child = std::dynamic_pointer_cast<ButtonGroup>(it->second.child.lock());
  return child && !child->removed() ? child : nullptr;
}

// Without a pressed face the resting one stays visible throughout; otherwise exactly one of the
// two shows.
void ButtonGroup::showPressed(bool pressed) {
  if (!pressedFace) {
    if (restingFace) restingFace->isVisible = true;
    return;
  }
  if (restingFace) restingFace->isVisible = !pressed;
  pressedFace->isVisible = pressed;
}

std::optional<int> ButtonGroup::tiedSound() const {
  if (!restingFace) return std::nullopt;
  // In a face made by newButton, child 0 is the touch area and child 1 the picture, which carries
  // the sound.
  if (restingFace->numChildren() >= 2) return soundField(*restingFace->at(1));
  return soundField(*restingFace);
}

bool ButtonGroup::report(ButtonPhase phase) {
  if (!onEvent) return false;
  return onEvent(ButtonEvent{phase, this});
}

// Handles a button that takes hold of its finger. Press is reported at touch-down, moves only
// switch the face, and Release is reported only when the same finger lifts inside the bounds.
bool ButtonGroup::standardTouch(const eng::TouchEvent& e) {
  if (stopReceiveTouchEvent) return false;
  if (e.phase == eng::Phase::Began) {
    // The button follows one finger at a time, unless someone took that finger over meanwhile
    // and its end will never come here.
    if (isFocus && eng::focusOf(heldTouch_) == this) return false;
    showPressed(true);
    if (!afterMusic) playSound(tiedSound());
    bool result = report(ButtonPhase::Press);
    // The Press callback may have removed the button. Taking the focus after that would tie the
    // finger to an object that has left the display.
    if (removed()) return result;
    if (eng::Group* p = parent()) setFocusChild(*p, *this);
    eng::setFocus(this, e.id);
    heldTouch_ = e.id;
    isFocus = true;
    return result;
  }
  if (!isFocus || e.id != heldTouch_) return false;
  bool inside = contentBounds().contains({e.x, e.y});
  if (e.phase == eng::Phase::Moved) {
    showPressed(inside);
    return false;
  }
  // The face, the focus and the held id are all cleared before Release is reported, so a callback
  // that changes the screen finds the finger already free.
  showPressed(false);
  eng::setFocus(nullptr, e.id);
  isFocus = false;
  heldTouch_ = -1;
  // A cancelled touch, or a finger lifted outside, ends here with neither the release sound nor
  // the callback.
  if (e.phase != eng::Phase::Ended || !inside) return false;
  if (afterMusic) playSound(tiedSound());
  return report(ButtonPhase::Release);
}

// Works without taking the engine's focus, so the page can still turn the touch into a drag. It
// then calls `reset`, which clears isFocus, and the end of that touch no longer counts as a
// release.
bool ButtonGroup::swipePageTouch(const eng::TouchEvent& e) {
  if (stopReceiveTouchEvent) return false;
  switch (e.phase) {
    case eng::Phase::Began: {
      showPressed(true);
      bool result = report(ButtonPhase::Press);
      if (removed()) return result;
      std::weak_ptr<eng::DisplayObject> weak = weak_from_this();
      // Holds the button weakly, since the function is stored in the button itself and a strong
      // pointer would keep it alive forever.
      reset = [weak] {
        if (auto self = std::static_pointer_cast<ButtonGroup>(weak.lock())) {
          self->showPressed(false);
          self->isFocus = false;
          self->heldTouch_ = -1;
        }
      };
      if (eng::Group* p = parent()) setFocusChild(*p, *this);
      isFocus = true;
      heldTouch_ = e.id;
      pressStart_ = {e.x, e.y};
      return result;
    }
    case eng::Phase::Ended: {
      // Only the end of the touch that went down on this button releases it: a finger that went
      // down on another cell, or between cells, opens nothing.
      if (!isFocus || e.id != heldTouch_ || e.xStart != pressStart_.x ||
          e.yStart != pressStart_.y) {
        return false;
      }
      heldTouch_ = -1;
      showPressed(false);
      playSound(restingFace ? soundField(*restingFace) : std::nullopt);
      bool result = report(ButtonPhase::Release);
      isFocus = false;
      return result;
    }
    case eng::Phase::Cancelled:
      if (isFocus && e.id == heldTouch_) {
        showPressed(false);
        isFocus = false;
        heldTouch_ = -1;
      }
      break;
    case eng::Phase::Moved:
      break;
  }
  return false;
}

ButtonPtr newButton(const ButtonOptions& opts) {
  auto b = std::make_shared<ButtonGroup>();
  double t = opts.touchSizeScale;

  eng::ObjectPtr pic = catalogued(opts.default_);
  double w = 0, h = 0;
  sizeOf(*pic, w, h);
  b->restingFace = eng::newGroup(b.get());
  touchArea(h * t, h * t, 0.005, b->restingFace.get());
  b->restingFace->insert(pic);
  b->default_ = pic;

  if (opts.over) {
    b->pressedFace = eng::newGroup(b.get());
    touchArea(w * t, h * t, 0.005, b->pressedFace.get());
    eng::ObjectPtr overPic = catalogued(*opts.over);
    overPic->scale(opts.overScale, opts.overScale);
    b->pressedFace->insert(overPic);
    b->pressedFace->isVisible = false;
    b->over = overPic;
  }

  // Stored on the picture, not on the face, because tiedSound reads the face's second child. It
  // replaces a sound the catalogue set.
  if (opts.tiedAudioId) pic->fields["tiedAudioId"] = *opts.tiedAudioId;
  b->afterMusic = opts.afterMusic;
  b->onEvent = opts.onEvent;
  listen(b, &ButtonGroup::standardTouch);
  return b;
}

ButtonPtr newGroupButton(const GroupButtonOptions& opts) {
  auto b = std::make_shared<ButtonGroup>();
  // Stands in for a missing list, so the resting face always exists, if only as an empty group.
  std::vector<PictureRecord> none;
  b->restingFace = buildFace(opts.defaultList ? *opts.defaultList : none);
  b->insert(b->restingFace);
  if (opts.overList) {
    b->pressedFace = buildFace(*opts.overList);
    b->pressedFace->scale(opts.overScale, opts.overScale);
    b->pressedFace->isVisible = false;
    b->insert(b->pressedFace);
  }
  b->onEvent = opts.onEvent;
  // The choice also decides when the sound plays: swipePageTouch plays it at release,
  // standardTouch at press, as afterMusic is left false here.
  if (opts.canMoved)
    listen(b, &ButtonGroup::swipePageTouch);
  else
    listen(b, &ButtonGroup::standardTouch);
  return b;
}

// Null while the row is not inside a button bar, so callers check it.
ButtonBar* ButtonBarRowGroup::bar() const { return dynamic_cast<ButtonBar*>(parent()); }

void ButtonBarRowGroup::showSelected(bool on) {
  selected = on;
  // The highlight is placed from the picture's current position at each selection: a picture at x
  // = 30 with offsetX = 5 puts it at 35.
  if (on && defImage && overImage) {
    overImage->x = defImage->x + offsetX;
    overImage->y = defImage->y + offsetY;
  }
  if (highlightPart) highlightPart->isVisible = on;
}

ButtonBarRowGroup* ButtonBar::row(int id) const {
  for (const eng::ObjectPtr& c : children()) {
    auto* r = dynamic_cast<ButtonBarRowGroup*>(c.get());
    if (r && r->id == id) return r;
  }
  return nullptr;
}

// Updates each row before calling onPress, so the callback sees the final selection and may change
// the bar's children without disturbing the loop. A number without a row clears the highlights and
// calls nothing.
void ButtonBar::select(int k, const ButtonBarEvent& e) {
  currentSelectedId = k;
  ButtonBarRowGroup* chosen = nullptr;
  for (const eng::ObjectPtr& c : children()) {
    auto* r = dynamic_cast<ButtonBarRowGroup*>(c.get());
    if (!r) continue;
    r->showSelected(r->id == k);
    if (r->id == k) chosen = r;
  }
  if (chosen && chosen->onPress) chosen->onPress(e);
}

namespace {

// Hands the created picture back through `pic`, which lets the caller fill defImage or overImage
// while the part takes it as a child.
eng::GroupPtr rowPart(const std::string& key, const ButtonBarRow& r, eng::ObjectPtr& pic,
                      ButtonBarRowGroup& row) {
  auto part = eng::newGroup(&row);
  pic = catalogued(key);
  pic->x = r.x;
  pic->y = r.y;
  part->insert(pic);
  return part;
}

// Touch-down starts a short timer that makes the selection, and lifting the finger earlier cancels
// it. Returns false throughout, so the row never claims the touch.
bool rowTouch(const std::weak_ptr<ButtonBarRowGroup>& weak, const eng::TouchEvent& e) {
  ButtonBarRowPtr row = weak.lock();
  if (!row || row->removed() || !row->canTouch) return false;
  if (e.phase == eng::Phase::Began) {
    if (ButtonBar* bar = row->bar()) bar->focusChild = row;
    // A second touch-down replaces the pending selection, so at most one timer per row is waiting.
    if (row->tapDelay) eng::cancelTimer(row->tapDelay);
    // Copied because the event reference is only good during this call, while the timer fires
    // later.
    eng::TouchEvent down = e;
    row->tapDown = down;
    row->tapDelay = eng::performWithDelay(row->delay, [weak, down](const eng::TimerEvent&) {
      ButtonBarRowPtr r = weak.lock();
      if (!r || r->removed()) return;
      // Cleared before selecting, so the later lift finds nothing pending and cannot select a
      // second time.
      r->tapDelay.reset();
      if (ButtonBar* bar = r->bar()) bar->select(r->id, ButtonBarEvent{r.get(), down});
    });
  } else if (e.phase == eng::Phase::Ended && row->tapDelay) {
    // Timers fire after the frame's input, so a finger lifted in the frame where its selection
    // fell due would otherwise cancel a selection that came before the lift.
    eng::TimerPtr pending = row->tapDelay;
    row->tapDelay.reset();
    // With a delay of 10, a finger down at 1000 and lifted at 1012 still selects, as 12 >= 10;
    // lifted at 1006 it does not. A timer that has already fired is excluded.
    bool due = !eng::timerDone(pending) && e.time - row->tapDown.time >= row->delay;
    eng::cancelTimer(pending);
    if (due) {
      if (ButtonBar* bar = row->bar())
        bar->select(row->id, ButtonBarEvent{row.get(), row->tapDown});
    }
  }
  return false;
}

}  // namespace

ButtonBarPtr newButtonBar(const std::vector<ButtonBarRow>& rows, const std::string& mode) {
  if (mode != "tableView") eng::print("Button bar mode " + mode + " behaves as tableView");
  auto bar = std::make_shared<ButtonBar>();
  int i = 0;
  for (const ButtonBarRow& r : rows) {
    ++i;
    auto row = std::make_shared<ButtonBarRowGroup>();
    // Inserted before it is filled, so that a callback run during the build can already reach the
    // bar through the row.
    bar->insert(row);
    row->record = r;
    row->id = i;
    row->name = r.defaultImage;
    row->onPress = r.onPress;
    row->offsetX = r.offsetX;
    row->offsetY = r.offsetY;

    row->restingPart = rowPart(r.defaultImage, r, row->defImage, *row);
    double w = 0, h = 0;
    sizeOf(*row->defImage, w, h);
    // The touch area is a square based on the picture's width alone: width 40 with a scale of 1.5
    // gives 60 by 60.
    double side = w * r.touchSizeScale;
    touchArea(side, side, 0.01, row->restingPart.get())->translate(r.x, r.y);
    row->highlightPart = rowPart(r.overImage, r, row->overImage, *row);
    touchArea(side, side, 0.01, row->highlightPart.get())->translate(r.x, r.y);

    if (r.setColor.value_or(false)) {
      row->defImage->fill = r.color;
      row->overImage->fill = r.color;
    }
    if (r.selected) {
      // The preselected row runs its callback during the build, without a touch. At that point
      // later rows do not exist and the bar's selected ids are not yet set, so the callback must
      // not rely on either.
      row->showSelected(true);
      if (row->onPress) row->onPress(ButtonBarEvent{row.get(), std::nullopt});
      bar->defaultSelectedId = i;
      bar->currentSelectedId = i;
    } else {
      row->showSelected(false);
    }
    row->canTouch = true;
    row->delay = 10;
    std::weak_ptr<ButtonBarRowGroup> weak = row;
    row->addTouchListener([weak](const eng::TouchEvent& e) { return rowTouch(weak, e); });
  }
  return bar;
}
