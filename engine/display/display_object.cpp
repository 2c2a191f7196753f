// Display objects: tree structure, transforms, bounds, hit shapes, listeners and removal.
#include "engine/display/display_object.h"

#include <algorithm>

#include "engine/runtime/internal.h"

namespace eng {

// Counted so a long run can tell that screens give back every object they made.
DisplayObject::DisplayObject(Kind k) : kind(k) { ++rt().liveObjects; }

DisplayObject::~DisplayObject() { --rt().liveObjects; }

// Returns 0 when nothing was added. Touch and tap listeners draw ids from one counter, so an id
// belongs to one list only.
int DisplayObject::addTouchListener(TouchListener fn) {
  if (removed_ || !fn) return 0;
  int id = nextListenerId_++;
  touchListeners_.emplace_back(id, std::move(fn));
  return id;
}

int DisplayObject::addTapListener(TapListener fn) {
  if (removed_ || !fn) return 0;
  int id = nextListenerId_++;
  tapListeners_.emplace_back(id, std::move(fn));
  return id;
}

// An id that is not in the list changes nothing, so removing a listener twice does no harm.
template <class V>
static void eraseId(V& v, int id) {
  v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id; }),
          v.end());
}

void DisplayObject::removeTouchListener(int id) { eraseId(touchListeners_, id); }
void DisplayObject::removeTapListener(int id) { eraseId(tapListeners_, id); }
void DisplayObject::removeAllTouchListeners() { touchListeners_.clear(); }
void DisplayObject::removeAllTapListeners() { tapListeners_.clear(); }

// Listeners may add or remove listeners, or remove the object, while they run: call a copy and
// skip the ones that went away meanwhile.
template <class V>
static bool callListeners(DisplayObject& self, const V& list, const TouchEvent& e) {
  // A listener may drop the last handle to the object; this one keeps it alive until the loop is
  // done.
  auto keep = self.weak_from_this().lock();
  // Only the ids are copied, so a listener added during the loop has to wait for the next event.
  std::vector<int> ids;
  ids.reserve(list.size());
  for (const auto& p : list) ids.push_back(p.first);
  for (int id : ids) {
    if (self.removed()) return false;
    // Looked up afresh each time, since an earlier listener may have changed the list and made old
    // iterators invalid.
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; });
    if (it == list.end()) continue;
    // Runs a copy, because a listener that removes itself would otherwise destroy the function it
    // is running in.
    auto fn = it->second;
    if (fn(e)) return true;
  }
  return false;
}

bool DisplayObject::dispatchTouch(TouchEvent e) {
  if (removed_) return false;
  // The event came by value, so the caller's copy keeps its own target.
  e.target = this;
  return callListeners(*this, touchListeners_, e);
}

bool DisplayObject::dispatchTap(TouchEvent e) {
  if (removed_) return false;
  e.target = this;
  return callListeners(*this, tapListeners_, e);
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  // The parent may hold the last handle, and remove() below would then destroy the object in the
  // middle of this method.
  auto keep = weak_from_this().lock();
  // Set first, so a nested call returns at the top and no listener can be added from here on.
  removed_ = true;
  if (parent_) parent_->remove(this);
  body.reset();
  drawCache.reset();
  touchListeners_.clear();
  tapListeners_.clear();
}

bool DisplayObject::hitLocal(Point p) const {
  Box b = localBounds();
  return !b.empty() && b.contains(p);
}

Affine DisplayObject::localTransform() const { return Affine::trs(x, y, rotation, xScale, yScale); }

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  // Each ancestor goes on the left, so the object's own transform applies first. A child at x 10
  // in a group at x 100 with xScale 2 has its origin at 120.
  for (const Group* g = parent_; g; g = g->parent_) t = g->localTransform() * t;
  return t;
}

Box DisplayObject::contentBounds() const {
  if (kind == Kind::Group) {
    Box out;
    // Unites the children's boxes in content space; boxing the group locally first and then
    // transforming that box would give a looser fit under rotation.
    for (const auto& c : static_cast<const Group*>(this)->children()) out.add(c->contentBounds());
    return out;
  }
  return contentTransform().applyBox(localBounds());
}

Point DisplayObject::localToContent(double lx, double ly) const {
  return contentTransform().apply({lx, ly});
}

Point DisplayObject::contentToLocal(double cx, double cy) const {
  return contentTransform().inverse().apply({cx, cy});
}

// The end of the children list is the front. Bringing b forward in a b c d gives a c d b, and the
// others keep their order.
void DisplayObject::toFront() {
  if (!parent_) return;
  auto& v = parent_->children_;
  auto it =
      std::find_if(v.begin(), v.end(), [this](const ObjectPtr& p) { return p.get() == this; });
  if (it != v.end()) std::rotate(it, it + 1, v.end());
}

// The mirror of toFront: sending c back in a b c d gives c a b d.
void DisplayObject::toBack() {
  if (!parent_) return;
  auto& v = parent_->children_;
  auto it =
      std::find_if(v.begin(), v.end(), [this](const ObjectPtr& p) { return p.get() == this; });
  if (it != v.end()) std::rotate(v.begin(), it, it + 1);
}

Group::~Group() {
  // Children can outlive the group through other handles, and their parent pointer must not
  // dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjectPtr& child) { insert(children_.size(), child); }

void Group::insert(size_t index, const ObjectPtr& child) {
  // Refused silently, leaving both trees as they were.
  if (!child || child.get() == this || child->removed_ || removed_) return;
  for (const Group* g = this; g; g = g->parent_) {
    if (g == child.get()) return;  // a group cannot hold its own ancestor
  }
  // child may refer to the very slot in the old parent's list that remove() erases, so the code
  // below uses this copy.
  ObjectPtr keep = child;
  if (child->parent_) {
    Group* old = child->parent_;
    int at = old->indexOf(child.get());
    // Taking the child out shifts later slots down by one. Moving a to index 2 in a b c becomes
    // index 1 after the removal and gives b a c.
    if (old == this && at >= 0 && static_cast<size_t>(at) < index) --index;
    old->remove(child.get());
  }
  // An index past the end appends.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const ObjectPtr& p) { return p.get() == child; });
  if (it == children_.end()) return;
  ObjectPtr keep = *it;  // the child may be destroyed only after it is fully detached
  children_.erase(it);
  keep->parent_ = nullptr;
}

std::vector<ObjectPtr> Group::takeChildren() {
  std::vector<ObjectPtr> kids;
  // Empties the group in one step, so what callers do to the children cannot disturb a list they
  // are walking.
  kids.swap(children_);
  for (auto& c : kids) c->parent_ = nullptr;
  return kids;
}

int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

Box Group::localBounds() const {
  Box out;
  // Each child's box is moved into this group's space; nested groups work theirs out the same way,
  // down to the leaves.
  for (const auto& c : children_) out.add(c->localTransform().applyBox(c->localBounds()));
  return out;
}

void Group::removeSelf() {
  if (removed_) return;
  auto keep = weak_from_this().lock();
  // The children are detached by now, so their own removeSelf does not reach back into this group.
  for (auto& c : takeChildren()) c->removeSelf();
  mask.reset();
  DisplayObject::removeSelf();
}

// Puts the anchor at the origin: a width of 100 with anchor 0.5 spans -50 to 50, and with anchor 0
// it spans 0 to 100.
static Box anchoredBox(double w, double h, double ax, double ay) {
  return {-w * ax, -h * ay, w * (1 - ax), h * (1 - ay)};
}

Box Image::localBounds() const { return anchoredBox(width, height, anchorX, anchorY); }
Box Rect::localBounds() const { return anchoredBox(width, height, anchorX, anchorY); }
Box Text::localBounds() const { return anchoredBox(width, height, anchorX, anchorY); }

Box Line::localBounds() const {
  Box b;
  for (const Point& p : points) b.add(p);
  // Padding an empty box would give a line without points some bounds.
  if (b.empty()) return b;
  double h = strokeWidth / 2;
  return {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
}

bool Line::hitLocal(Point p) const {
  // Very thin lines still get half a unit of reach on either side.
  double h = std::max(strokeWidth / 2, 0.5);
  // Writing i + 1 avoids the unsigned wrap of size() - 1 when there are no points. A single point
  // has no segment and is never hit.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Point a = points[i], b = points[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // Finds the nearest point of the segment, clamped to its ends; a segment of no length uses its
    // start. From (0,0) to (10,0), the point (12,1) gives t 1.2, cut to 1, and a squared distance
    // of 5, which misses with a stroke of 4.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    if (ex * ex + ey * ey <= h * h) return true;
  }
  return false;
}

void Text::setText(const std::string& t) {
  text = t;
  // The bounds read width and height, so they are measured again with every new text.
  measure();
}

bool touchable(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (p->removed()) return false;
    // Every level up to the root has to pass. isHitTestable makes up for being hidden at its own
    // level only, so it does not help a child of a hidden group that lacks it.
    if (!((p->isVisible && p->alpha > 0) || p->isHitTestable)) return false;
  }
  return true;
}

template <class T>
static std::shared_ptr<T> placed(std::shared_ptr<T> o, double x, double y, Group* parent) {
  o->x = x;
  o->y = y;
  // Without a parent the object stays loose, and the returned handle is what keeps it alive.
  if (parent) parent->insert(o);
  return o;
}

GroupPtr newGroup(Group* parent) { return placed(std::make_shared<Group>(), 0, 0, parent); }

std::shared_ptr<Container> newContainer(double w, double h, Group* parent) {
  return placed(std::make_shared<Container>(w, h), 0, 0, parent);
}

std::shared_ptr<Rect> newRect(double x, double y, double w, double h, Group* parent) {
  return placed(std::make_shared<Rect>(w, h), x, y, parent);
}

std::shared_ptr<Circle> newCircle(double x, double y, double r, Group* parent) {
  return placed(std::make_shared<Circle>(r), x, y, parent);
}

std::shared_ptr<Line> newLine(std::vector<Point> pts, Group* parent) {
  auto l = std::make_shared<Line>();
  // The points stay relative to the line's own origin, which is placed at 0, 0.
  l->points = std::move(pts);
  return placed(l, 0, 0, parent);
}

std::shared_ptr<Text> newText(const std::string& text, double x, double y, const std::string& font,
                              double size, Group* parent) {
  auto t = std::make_shared<Text>();
  t->font = font;
  t->fontSize = size;
  // Comes after the font and size, because setText measures with them.
  t->setText(text);
  return placed(t, x, y, parent);
}

std::shared_ptr<Image> newImageRect(const std::string& path, double w, double h, Group* parent) {
  auto img = std::make_shared<Image>();
  img->path = path;
  img->width = w;
  img->height = h;
  return placed(img, 0, 0, parent);
}

}  // namespace eng
