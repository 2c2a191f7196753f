// Scales the loading screen's logo to the desktop icon: icon SOURCE.png OUT.png SIZE.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon SOURCE.png OUT.png SIZE\n");
    return 2;
  }
  // Text that does not start with a number gives 0, which the size check below turns away.
  int size = std::atoi(argv[3]);
  cairo_surface_t* src = cairo_image_surface_create_from_png(argv[1]);
  // Cairo reports a failed load through the surface's status, not a null pointer.
  if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS || size <= 0) {
    std::fprintf(stderr, "icon: cannot read %s\n", argv[1]);
    return 1;
  }
  int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(out);
  // The longer side fills the square: a 400 by 200 source at size 64 scales by 0.16 to 64 by 32,
  // leaving 16 transparent rows above and below.
  double scale = static_cast<double>(size) / (w > h ? w : h);
  // Comes before the scaling so that the offset counts in output pixels.
  cairo_translate(cr, (size - w * scale) / 2, (size - h * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, src, 0, 0);
  // The filter belongs to the source pattern, so it must be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The status is kept so both surfaces are released whether or not the write worked.
  cairo_status_t written = cairo_surface_write_to_png(out, argv[2]);
  cairo_surface_destroy(out);
  cairo_surface_destroy(src);
  if (written != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
