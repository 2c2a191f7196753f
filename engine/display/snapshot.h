// Snapshots: pictures the game paints into, with the soft brush and its erasing blend done on the
// CPU.
#pragma once

#include <memory>

#include "engine/display/display_object.h"

namespace eng {

// A square of side 2 * radius filled with a soft disc: full coverage out to radius (1 - 4s), none
// from the radius on (s = softness, 0..1). Tinted with `fill`, its opacity is fill.a * alpha; with
// BlendMode::Erase it removes paint in proportion to its coverage instead of adding colour. Only a
// snapshot's canvas draws it.
class SoftDisc : public Rect {
 public:
  SoftDisc(double radius, double softness) : Rect(2 * radius, 2 * radius), softness(softness) {}
  double softness;
};
std::shared_ptr<SoftDisc> newSoftDisc(Group* parent, double x, double y, double radius,
                                      double softness = 0.05);

// Coverage of the soft disc at texture coordinate (u, v) of its unit square.
double softDiscCoverage(double u, double v, double softness);

class Snapshot : public Image {
 public:
  // w x h logical units backed by pixels at `texelsPerUnit` (0: the device's metrics().scale).
  Snapshot(double w, double h, double texelsPerUnit = 0);

  // Objects inserted here (coordinates from the snapshot's centre, logical units) are drawn into
  // the pixels by the next invalidate and then removed. Soft discs, rectangles and circles are
  // drawn; other kinds are dropped with one console line.
  Group& canvas() { return *canvas_; }
  void invalidate();
  // Everything transparent again.
  void clear();
  // Uploads the whole painting again, for a platform that dropped the textures while away.
  void refresh();

  // Paint shows only where the mask lets it (mask centred on (x, y) of the snapshot's local
  // coordinates, scaled by sx, sy); nullptr removes it. The painting under the mask is kept.
  void setPaintMask(std::shared_ptr<Mask> mask, double x = 0, double y = 0, double sx = 1,
                    double sy = 1);
  const std::shared_ptr<Mask>& paintMask() const { return mask_; }
  bool hasPaintMask(const Mask* mask, double x, double y, double sx, double sy) const {
    return mask_.get() == mask && mx_ == x && my_ == y && msx_ == sx && msy_ == sy;
  }

  // The painting before the paint mask; `pixels` holds what is shown.
  const PixelImage& paint() const { return *paint_; }
  double texelsPerUnit() const { return tpu_; }

  bool hitLocal(Point p) const override;  // inside the box and, with a paint mask, where it shows
  void removeSelf() override;

 private:
  struct Dirty {
    int x0, y0, x1, y1;
  };
  void drawObject(DisplayObject& o, const Affine& toTexels, double alpha, Dirty& d);
  void refreshShown(const Dirty& d);
  GroupPtr canvas_;
  std::shared_ptr<PixelImage> paint_;  // shown directly while there is no paint mask
  double tpu_ = 1;
  std::shared_ptr<Mask> mask_;
  double mx_ = 0, my_ = 0, msx_ = 1, msy_ = 1;
};

// A snapshot of w x h logical units at (0, 0).
std::shared_ptr<Snapshot> newSnapshot(double w, double h, Group* parent = nullptr);

}  // namespace eng
