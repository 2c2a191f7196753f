// The gallery's paged view of saved cars, newest first, four to a page; only the page shown and
// its neighbours have live cells.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "game/libs/layout.h"
#include "game/scene/helper/page_swipe.h"
#include "game/scene/helper/ui.h"

struct CellDescriptor {
  int id = 0;
  std::string name;       // thumbnail file name; empty for an empty place or a damaged car
  bool filled = false;    // a car is here (perhaps a damaged one)
  bool damaged = false;   // its record or pictures are not usable: shown as a placeholder
  bool drivable = false;  // its names are the designer's own: a tap drives it, pictures or not
};

struct GalleryCell {
  eng::GroupPtr group;
  ButtonPtr item, trash, camera;
};

class GalleryView {
 public:
  eng::GroupPtr view;         // the view group
  eng::GroupPtr touchGroup;   // takes the swipes
  eng::GroupPtr selectGroup;  // the strip of cells
  std::shared_ptr<eng::Text> label;
  bool isShowDelete = false, isShowCamera = false;
  int currentPage = 1;

  // Leaves for the home screen; set by the screen (it also tidies itself up).
  std::function<void()> backHome;
  // Leaves for level select with the car at this oldest-first position.
  std::function<void(int trainID)> drive;
  // Shows car k (newest-first) large and puts it into the photo library.
  std::function<void(int k)> capture;

  void showDelete();
  void hideDelete();
  void showCamera();
  void hideCamera();
  void setChildrenTouchable(bool ignore);

  int carCount() const { return n_; }
  int pageCount() const { return pages_; }
  const nlohmann::json& cars() const { return cars_; }  // newest first
  void deleteCar(int k);

 private:
  friend std::shared_ptr<GalleryView> createGallery(eng::Group& into);
  void build(eng::Group& into);
  void makeCell(int place, double dx = 0, double dy = 0);
  void removeCell(int place);
  void makePage(int page);
  void removePage(int page);
  void syncPages(int page, bool make, bool remove);
  void updateLabel(int page);
  void applyModes();
  void itemReleased(int id);
  eng::Point badgePlace(int place, const ButtonGroup& item) const;
  void store();

  nlohmann::json cars_;  // newest first
  int n_ = 0, pages_ = 0, places_ = 0;
  std::vector<LayoutSlot> slots_;
  std::vector<CellDescriptor> desc_;  // by place, from 1 (index 0 unused)
  std::map<int, GalleryCell> cells_;  // live cells by place
  PageSwipe swipe_;
  double thumbScale_ = 0.56;
};
using GalleryViewPtr = std::shared_ptr<GalleryView>;

// Builds the view from the stored car list into `into` (the `create` of the gallery's view).
GalleryViewPtr createGallery(eng::Group& into);
// Thumbnail scale for the picture variant in use.
double thumbnailScale(const std::string& suffix);
