// Descriptors say what every place shows; cells are built from them for the live pages only, so
// a gallery of many cars loads at most twelve thumbnails at a time.
#include "game/scene/helper/temp_gallery.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/folders.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/subscription.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/helper/menu_parts.h"

namespace {

// This goes with the 2 by 2 grid that build hands to layoutSetting; page size and grid have to
// change together.
constexpr int kPerPage = 4;

// Rounds up: 4 cars need 1 page, 5 need 2, and none gives 0, which is why several callers take
// max(1, pages_).
int pagesFor(int n) { return (n + kPerPage - 1) / kPerPage; }
// Places count from 1, so places 1 to 4 are on page 1 and place 5 opens page 2.
int pageOf(int place) { return (place - 1) / kPerPage + 1; }

// What place i shows for a record; reports a record whose names are not the designer's once.
CellDescriptor describe(int id, const nlohmann::json& record) {
  CellDescriptor d;
  d.id = id;
  d.filled = true;
  const CarFiles f = carFilesOf(record);
  if (f.unsafe) eng::print("Gallery: car record with names that are not plain names, left alone");
  // Settled before the pictures are looked at, so a car whose thumbnail is missing is marked
  // damaged and can still be driven.
  d.drivable = f.complete && !f.unsafe;
  // The test order matters: `f.train` is dereferenced only after the record has proved complete.
  if (!d.drivable || !documentPicture(*f.train + "_s.png", "Gallery")) {
    d.damaged = true;
    return d;
  }
  d.name = *f.train + "_s.png";
  return d;
}

}  // namespace

double thumbnailScale(const std::string& suffix) {
  if (suffix == "-hd") return 0.4;
  if (suffix == "-ipadhd") return 0.2;
  return 0.56;
}

// The swipe and button callbacks made during the build hold a plain `this`, so the caller must
// keep the returned pointer for as long as the cells can be touched.
GalleryViewPtr createGallery(eng::Group& into) {
  auto v = std::make_shared<GalleryView>();
  v->build(into);
  return v;
}

void GalleryView::build(eng::Group& into) {
  view = eng::newGroup(&into);
  view->name = "gallery_view";
  touchGroup = eng::newGroup(view.get());
  touchGroup->name = "gallery_touch";
  auto backdrop = eng::newRect(centerX, centerY, realW, realH, touchGroup.get());
  backdrop->alpha = 0;
  // The invisible backdrop still takes hits, so a swipe may also start in the gaps between cells.
  backdrop->isHitTestable = true;
  selectGroup = eng::newGroup(touchGroup.get());
  selectGroup->name = "gallery_strip";
  thumbScale_ = thumbnailScale(eng::metrics().imageSuffix);

  std::optional<nlohmann::json> stored = loadCarList();
  // A missing list, or one that is not an array, counts as empty and the build goes on with no
  // cars.
  const nlohmann::json list = stored && stored->is_array() ? *stored : nlohmann::json::array();
  cars_ = nlohmann::json::array();
  // The stored list runs oldest first; turning it round makes place 1 the newest car.
  for (auto it = list.rbegin(); it != list.rend(); ++it) cars_.push_back(*it);
  n_ = static_cast<int>(cars_.size());
  pages_ = pagesFor(n_);
  // There are always at least two pages of places: 3 cars get 8 places, 9 cars get 12. The surplus
  // ones are shown as empty frames.
  places_ = pages_ > 1 ? kPerPage * pages_ : 2 * kPerPage;
  // Rows a little lower than halfway, so the top row's badges stay clear of the corner buttons
  // on screens as short as 3:2.
  slots_ =
      layoutSetting({centerX - 175, centerX + 175, centerY - 105, centerY + 123, 2, 2}, places_);
  // One element more than there are places, so a place indexes it directly. `slots_` and `cars_`
  // start at 0 and need place - 1.
  desc_.assign(places_ + 1, {});
  for (int i = 1; i <= places_; ++i) {
    desc_[i] = i <= n_ ? describe(i, cars_[i - 1]) : CellDescriptor{i, "", false, false};
  }

  label = eng::newText("1/" + std::to_string(pages_), centerX, Bottom - 36,
                       "fonts/rounded_bold.ttf", 12, view.get());
  label->name = "gallery_label";
  // Light on the night sky: the page count must be readable over the dark graveyard.
  label->setFillColor(0.93f, 0.9f, 1.0f);
  label->alpha = 0.8;

  makePage(1);
  if (pages_ > 1) makePage(2);

  swipe_.strip = selectGroup;
  swipe_.holder = touchGroup;
  swipe_.pages = std::max(1, pages_);
  swipe_.turnFraction = 0.25;
  swipe_.slideMs = 300;
  swipe_.resetPressed = [this] {
    for (auto& [place, cell] : cells_) {
      if (cell.item && cell.item->reset) cell.item->reset();
    }
  };
  // `currentPage` must keep the old page until the comparison is done. Settling back on the same
  // page leaves the live cells as they are.
  swipe_.onSettle = [this](int page) {
    if (page > currentPage) {
      syncPages(page, true, true);
    } else if (page < currentPage) {
      syncPages(page, true, true);
    }
    updateLabel(page);
    currentPage = page;
    applyModes();
  };
  touchGroup->addTouchListener([this](const eng::TouchEvent& e) { return swipe_.handle(e); });
  currentPage = 1;
}

// The badge sits on the item's top right corner.
eng::Point GalleryView::badgePlace(int place, const ButtonGroup& item) const {
  // Reckoned from the slot and not from the item's present position, so the result is right even
  // while the item is still gliding there. An item 200 wide at scale 0.8 gets its badge 0.4 * 200
  // * 0.8 = 64 right of the centre.
  const LayoutSlot& s = slots_[place - 1];
  const eng::Box b = item.localBounds();
  return {s.x + 0.4 * b.width() * item.xScale, s.y - 0.4 * b.height() * item.yScale};
}

void GalleryView::makeCell(int place, double dx, double dy) {
  // A place that is already live is left alone, so makePage can be run again on a page that is
  // only partly built.
  if (place < 1 || place > places_ || cells_.count(place)) return;
  const CellDescriptor& d = desc_[place];
  GalleryCell cell;
  cell.group = eng::newGroup(selectGroup.get());
  cell.group->name = "gallery_cell";
  cell.group->fields["place"] = place;

  std::vector<PictureRecord> look{PictureRecord("item_frame")};
  if (d.filled && !d.damaged) {
    PictureRecord thumb(d.name, PictureKind::File, "documents");
    thumb.xScale = thumbScale_;
    look.push_back(thumb);
  }
  GroupButtonOptions o;
  o.defaultList = &look;
  o.overList = &look;
  o.overScale = 1;
  o.canMoved = true;
  // The id is read from the item's fields at the moment of release instead of being captured,
  // because deleteCar renumbers live cells.
  o.onEvent = [this](const ButtonEvent& e) {
    if (e.phase == ButtonPhase::Release && e.target) itemReleased(e.target->fields.value("id", 0));
    return true;
  };
  cell.item = newGroupButton(o);
  cell.item->name = d.filled ? (d.damaged ? "gallery_damaged" : "gallery_car") : "gallery_empty";
  cell.item->fields["id"] = d.id;
  cell.item->fields["empty"] = !d.filled;
  cell.item->xScale = cell.item->yScale = 0.8;
  const LayoutSlot& s = slots_[place - 1];
  cell.item->x = s.x + dx;
  cell.item->y = s.y + dy;
  if (d.damaged) {
    auto mark = eng::newText("?", 0, 0, "fonts/rounded_bold.ttf", 48, cell.item->restingFace.get());
    mark->setFillColor(0.55f, 0.55f, 0.6f);
    cell.item->restingFace->at(0)->alpha = 0.6;
  }
  cell.item->stopReceiveTouchEvent = !d.filled;
  cell.group->insert(cell.item);
  cells_[place] = cell;

  const eng::Point badge = badgePlace(place, *cell.item);
  // Both badges take the same corner and start hidden; applyModes decides which of them shows.
  // They are shifted by dx and dy like the item, so a new cell can glide in as one.
  auto makeBadge = [&](const std::string& key, std::function<void(int)> act) {
    ButtonOptions b;
    b.default_ = key;
    b.over = key;
    b.overScale = 0.9;
    b.afterMusic = true;
    b.onEvent = [act = std::move(act)](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release && e.target) act(e.target->fields.value("id", 0));
      return true;
    };
    ButtonPtr btn = newButton(b);
    btn->name = key;
    btn->fields["id"] = d.id;
    btn->x = badge.x + dx;
    btn->y = badge.y + dy;
    btn->isVisible = false;
    cell.group->insert(btn);
    return btn;
  };
  cells_[place].trash = makeBadge("item_trash", [this](int id) { deleteCar(id); });
  cells_[place].camera = makeBadge("item_camera", [this](int id) {
    if (capture) capture(id);
  });
  applyModes();
}

void GalleryView::removeCell(int place) {
  auto it = cells_.find(place);
  if (it == cells_.end()) return;
  if (it->second.group) {
    eng::transition::cancel(it->second.item.get());
    it->second.group->removeSelf();
  }
  cells_.erase(it);
}

void GalleryView::makePage(int page) {
  for (int i = (page - 1) * kPerPage + 1; i <= page * kPerPage; ++i) makeCell(i);
}

void GalleryView::removePage(int page) {
  for (int i = (page - 1) * kPerPage + 1; i <= page * kPerPage; ++i) removeCell(i);
}

// Live pages are the page shown and its neighbours among the car pages.
void GalleryView::syncPages(int page, bool make, bool remove) {
  // With 5 pages, page 3 keeps 2 to 4 and page 1 keeps 1 and 2. With no cars the range is still
  // page 1.
  const int first = std::max(1, page - 1);
  const int last = std::min(std::max(1, pages_), page + 1);
  if (remove) {
    // The places are collected first because removeCell erases from the map this loop walks.
    std::vector<int> gone;
    for (auto& [place, cell] : cells_) {
      const int p = pageOf(place);
      if (p < first || p > last) gone.push_back(place);
    }
    for (int place : gone) removeCell(place);
  }
  if (make) {
    for (int p = first; p <= last; ++p) makePage(p);
  }
}

void GalleryView::updateLabel(int page) {
  if (label) label->setText(std::to_string(page) + "/" + std::to_string(pages_));
}

// Derives visibility and touch from the two mode flags and the descriptors, so it has to run after
// a flag changes or cells are made or moved. A damaged car can be deleted but offers no camera.
void GalleryView::applyModes() {
  for (auto& [place, cell] : cells_) {
    const bool filled = desc_[place].filled;
    if (cell.trash) cell.trash->isVisible = isShowDelete && filled;
    if (cell.camera) cell.camera->isVisible = isShowCamera && filled && !desc_[place].damaged;
    if (cell.item) cell.item->stopReceiveTouchEvent = !filled || isShowDelete || isShowCamera;
  }
}

void GalleryView::showDelete() {
  isShowDelete = true;
  applyModes();
}
void GalleryView::hideDelete() {
  isShowDelete = false;
  applyModes();
}
void GalleryView::showCamera() {
  isShowCamera = true;
  applyModes();
}
void GalleryView::hideCamera() {
  isShowCamera = false;
  applyModes();
}

// Passing true makes the items ignore touches. The setting lasts only until the next applyModes,
// which works it out afresh.
void GalleryView::setChildrenTouchable(bool ignore) {
  for (auto& [place, cell] : cells_) {
    if (cell.item) cell.item->stopReceiveTouchEvent = ignore;
  }
}

void GalleryView::itemReleased(int id) {
  if (isShowDelete || isShowCamera || id < 1 || id > places_) return;
  const CellDescriptor& d = desc_[id];
  if (!d.filled || !d.drivable) return;
  std::optional<nlohmann::json> stored = loadCarList();
  const int n = stored && stored->is_array() ? static_cast<int>(stored->size()) : 0;
  // Turns the newest-first place into an oldest-first position: with 5 cars, place 2 becomes 4.
  // The count comes from the stored list, and a place beyond it does nothing.
  if (n - id + 1 < 1) return;
  if (drive) drive(n - id + 1);
}

// Turns the order back to oldest first and gives the same list to the save file and to
// `TrainList`, so the two agree.
void GalleryView::store() {
  nlohmann::json oldestFirst = nlohmann::json::array();
  for (auto it = cars_.rbegin(); it != cars_.rend(); ++it) oldestFirst.push_back(*it);
  if (saveData) saveData->save("car_list.data", oldestFirst);
  TrainList = oldestFirst;
}

void GalleryView::deleteCar(int k) {
  if (k < 1 || k > n_) return;
  const int c = currentPage;
  removeCell(k);
  // Copied before the erase, since the record is needed at the end to find its files.
  const nlohmann::json deleted = cars_[k - 1];
  cars_.erase(cars_.begin() + (k - 1));
  store();

  // Descriptors close the gap before any cell is made, because makeCell reads them. `places_`
  // stays as it was, so the last place becomes empty.
  for (int j = k; j < places_; ++j) {
    desc_[j] = desc_[j + 1];
    desc_[j].id = j;
  }
  desc_[places_] = CellDescriptor{places_, "", false, false};
  --n_;
  pages_ = pagesFor(n_);
  swipe_.pages = std::max(1, pages_);
  updateLabel(c);

  // The page shown has just lost its only car: deleting the fifth car on page 2 leaves 4 cars on 1
  // page, so c is pages_ + 1. With no car left at all the gallery is left instead.
  if (n_ % kPerPage == 0 && c == pages_ + 1) {
    if (c == 1) {
      if (backHome) backHome();
    } else {
      // The strip is about to show page c - 1, whose other neighbour was not live until now.
      if (c - 2 >= 1) makePage(c - 2);
      eng::TweenParams slide;
      slide.time = 300;
      slide.x = selectGroup->x + realW;
      slide.onComplete = [this](eng::DisplayObject&) {
        currentPage = pages_;
        updateLabel(pages_);
        syncPages(pages_, false, true);
      };
      eng::transition::to(selectGroup, slide);
    }
  } else {
    // Every live cell after k moves one place forward.
    std::map<int, GalleryCell> moved;
    // The cells go into a new map because their keys change. Cell k is already gone, so after
    // deleting 2, cell 3 can become 2 and cell 4 become 3 without a clash.
    for (auto& [place, cell] : cells_) {
      if (place < k) {
        moved[place] = cell;
        continue;
      }
      const int to = place - 1;
      const LayoutSlot& s = slots_[to - 1];
      const eng::Point badge = badgePlace(to, *cell.item);
      auto glide = [](const ButtonPtr& b, double x, double y) {
        if (!b) return;
        eng::TweenParams t;
        t.time = 200;
        t.x = x;
        t.y = y;
        eng::transition::to(b, t);
      };
      glide(cell.item, s.x, s.y);
      glide(cell.trash, badge.x, badge.y);
      glide(cell.camera, badge.x, badge.y);
      for (const ButtonPtr& b : {cell.item, cell.trash, cell.camera}) {
        // Renumbered at once and not after the glide, so a tap in the meantime acts on the right
        // car.
        if (b) b->fields["id"] = to;
      }
      cell.group->fields["place"] = to;
      moved[to] = cell;
    }
    cells_ = std::move(moved);
    // The shift leaves the last live place open. Going from 5 cars to 4 while on page 1 empties
    // page 2, so that page goes. If later pages remain, the end of the next page is filled. On the
    // last page a new cell glides in from the upper right.
    if (n_ % kPerPage == 0 && c == pages_) {
      removePage(c + 1);
    } else if (c < pages_) {
      makeCell((c + 1) * kPerPage);
    } else {
      const int last = c * kPerPage;
      removeCell(last);
      makeCell(last, realW / 4, -realH / 4);
      auto it = cells_.find(last);
      if (it != cells_.end()) {
        const LayoutSlot& s = slots_[last - 1];
        const eng::Point badge = badgePlace(last, *it->second.item);
        for (const ButtonPtr& b : {it->second.item, it->second.trash, it->second.camera}) {
          eng::TweenParams t;
          t.time = 200;
          t.x = b == it->second.item ? s.x : badge.x;
          t.y = b == it->second.item ? s.y : badge.y;
          eng::transition::to(b, t);
        }
      }
    }
    applyModes();
  }

  // Runs after the car has left `cars_`, so a file that another car still names is kept.
  const std::vector<std::string> doomed = filesNamedOnlyBy(deleted, cars_);
  // The files go even when the gallery is left within the delay.
  eng::ownedByRun([&] {
    // The callback holds its own copy of the names and no `this`, so it does not depend on the
    // view still existing.
    eng::performWithDelay(200, [doomed](const eng::TimerEvent&) {
      for (const std::string& f : doomed) removeCarFile(f, "Gallery");
      eng::documentsWritten();
    });
  });
}
