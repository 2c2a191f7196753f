// Scales the loading screen's logo to an icon: icon SOURCE.png OUT.png SIZE [CROP]. With CROP, a
// square of CROP times the picture's height round its centre (the badge) fills the icon edge to
// edge, as the browser's app icons want; without it the whole picture fits inside.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: icon SOURCE.png OUT.png SIZE [CROP]\n");
    return 2;
  }
  int size = std::atoi(argv[3]);
  double crop = argc == 5 ? std::atof(argv[4]) : 0;
  cairo_surface_t* src = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS || size <= 0 || crop < 0 || crop > 1) {
    std::fprintf(stderr, "icon: cannot read %s\n", argv[1]);
    return 1;
  }
  int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(out);
  const double side = crop > 0 ? crop * h : (w > h ? w : h);
  double scale = static_cast<double>(size) / side;
  cairo_translate(cr, (size - w * scale) / 2, (size - h * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_status_t written = cairo_surface_write_to_png(out, argv[2]);
  cairo_surface_destroy(out);
  cairo_surface_destroy(src);
  if (written != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
