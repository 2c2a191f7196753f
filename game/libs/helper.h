// Geometry helpers shared by the paint grid, the canvas, the designer's touch input and screens.
#pragma once

#include <optional>
#include <vector>

#include "engine/display/display_object.h"

using GPoint = eng::Point;
using GBox = eng::Box;

double lengthOf(GPoint a, GPoint b);
// Angle of the move from a to b in degrees: up-left near 0, up 90, up-right near 180, any
// downward move negative; NaN when a and b are level; nullopt when they coincide.
std::optional<double> getAngle(GPoint a, GPoint b);
// Centre of the object's content bounds, rounded up to whole numbers when asked.
GPoint getWorldPos2(const eng::DisplayObject& obj, bool roundUp = false);
bool checkPointInBox(GPoint p, const GBox& box);
bool checkPointInBox2(double x, double y, const GBox& box);
// Even-odd rule over a flat list x1, y1, x2, y2 ... (a trailing odd number is ignored).
bool isPointInPolygon(const std::vector<double>& flat, GPoint p);
bool isPointInPolygon(const std::vector<GPoint>& pts, GPoint p);
// The children's x, y are the polygon's vertices.
bool isPointInPolygon(const eng::Group& group, GPoint p);
double clamp(double value, double low, double high);
// Makes a picture w x h units; any other object is scaled to that size.
void sizeTo(eng::DisplayObject& o, double w, double h);
GPoint rotateAboutPoint(GPoint point, GPoint centre, double degrees, bool round);
// Outline of a designer template picture in content coordinates, as x1, y1, x2, y2 ...; the sketch
// is the template image (fields scaleRatioX, scaleRatioY), centred on its position. Empty without
// one.
std::vector<double> getFilePolygonShape(const eng::Image* sketch, bool debug = false);
// Strictly inside: points on an edge or corner are outside; a degenerate triangle holds nothing.
bool pInTriangle2(GPoint a, GPoint b, GPoint c, GPoint p);
