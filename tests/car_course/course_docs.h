// Small course documents written on the fly: road pieces on one sheet, with tags and bodies.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/media/picture.h"

// The level runtime reads documents line by line: one element a line.
inline std::string oneElementALine(std::string xml) {
  // The search resumes at the '<' that now follows the new line break, so a split pair is not
  // found again and the loop ends. "<a><b><c>" becomes three lines. An empty element such as
  // "<string></string>" is split too, between its two tags.
  for (size_t at = xml.find("><"); at != std::string::npos; at = xml.find("><", at + 2))
    xml.insert(at + 1, "\n");
  // The text was taken by value, so the caller's own string stays as it was.
  return xml;
}

// One road piece of a test document. The tests fill it by position, as in {"h0", 320, 268, 10, 1,
// 0, 0}, so the order of the fields matters: swapping two numbers here would still compile and
// quietly move or rescale every sprite.
struct DocSprite {
  std::string name;
  // The centre of the piece, in units, with y growing downwards. A piece at y = 268 with scaleY 1
  // is 16 high, so its top is at 260.
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;  // of the 64 x 16 road piece
  // The course tests expect 1 to mark a hazard, in the level's own document only, and 2 a
  // foreground piece, in any of the three.
  int tag = 0;
  int bodyType = 0;  // 0 static, 1 kinematic, 2 dynamic, 3 none
};

// The sheet every test document draws from: one road piece, 64 x 16 units (sheets are drawn at
// four texels a unit).
inline void writeRoadSheet(const std::filesystem::path& levels) {
  // Makes the levels folder as well when it is missing. An output stream creates no folders, so
  // this has to come before any document is written there.
  std::filesystem::create_directories(levels / "sprites");
  eng::PixelImage img;
  img.w = 256;
  img.h = 64;
  // Every pixel gets the same value. The cast makes the product a size_t before it is used as a
  // count.
  img.rgba.assign(size_t(img.w) * img.h, 0xff305070u);
  eng::savePixelsPNG(img, (levels / "sprites" / "road.png").string());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // sheet can be read as soon as the function returns. Its single frame covers the whole 256 x 64
  // picture.
  std::ofstream(levels / "sprites" / "road.pxs")
      << oneElementALine(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>SHEETS_INFO</key><array><dict>
<key>SheetName</key><string>road</string><key>SheetImage</key><string>road.png</string>
<key>NpotSize</key><string>{256, 64}</string>
<key>Sheet_Sprites_Info</key><dict><key>road</key><dict><key>TextureProperties</key><dict>
<key>Frame</key><string>{{0, 0}, {256, 64}}</string><key>Name</key><string>road</string>
</dict></dict></dict></dict></array></dict></plist>
)");
}

// Builds the node of one sprite. Only name, position, scale, tag and body type vary; the sheet,
// the opacity and the shape's numbers are the same for each piece.
inline std::string docSpriteXml(const DocSprite& s) {
  // Writes six decimals, which is exact for the scales used here: 1870.0 / 64 is written as
  // 29.218750, and times 64 that is 1870 again.
  auto num = [](double v) { return std::to_string(v); };
  std::string x =
      "<dict><key>NodeType</key><string>NVSprite</string>"
      "<key>PXSpriteName</key><string>road</string>"
      "<key>PXSheetName</key><string>road</string>"
      "<key>PXSceneName</key><string>road.pxs</string>"
      "<key>SheetImage</key><string>road.png</string>"
      "<key>UniqueName</key><string>" +
      s.name +
      "</string><key>TextureProperties</key><dict>"
      "<key>Scale</key><string>{" +
      num(s.scaleX) + ", " + num(s.scaleY) +
      "}</string><key>FlipX</key><false/><key>FlipY</key><false/>"
      "<key>Angle</key><real>0</real><key>Opacity</key><real>1</real>"
      "<key>IsDrawable</key><true/><key>Position</key><string>{" +
      num(s.x) + ", " + num(s.y) +
      "}</string><key>Color</key><string>{{1, 1}, {1, 0}}</string>"
      "<key>ZOrder</key><integer>0</integer><key>Tag</key><integer>" +
      std::to_string(s.tag) + "</integer></dict>";
  // Body type 3 leaves the whole physics part out; other values are written as they stand. The
  // shape is given at the unscaled 64 x 16, and its own Tag stays 0 whatever the sprite's tag is.
  if (s.bodyType != 3)
    x += "<key>PhysicProperties</key><dict><key>HandledByPX</key><false/>"
         "<key>Type</key><integer>" +
         std::to_string(s.bodyType) +
         "</integer><key>PX_ComplexShapes</key><array><dict>"
         "<key>Name</key><string>f</string><key>Tag</key><integer>0</integer>"
         "<key>Category</key><integer>1</integer><key>Mask</key><integer>65535</integer>"
         "<key>Group</key><integer>0</integer><key>Density</key><real>1</real>"
         "<key>Friction</key><real>0.8</real><key>Restitution</key><real>0</real>"
         "<key>IsSensor</key><false/><key>IsCircle</key><false/>"
         "<key>NVWidth</key><real>64</real><key>NVHeight</key><real>16</real>"
         "<key>NVShapePositionOffset</key><string>{0, 0}</string></dict></array>"
         "<key>FixedRot</key><false/><key>IsBullet</key><false/><key>CanSleep</key><true/>"
         "<key>LinearDamping</key><real>0</real><key>AngularDamping</key><real>0</real>"
         "<key>AngularVelocity</key><real>0</real><key>GravityScale</key><real>1</real>"
         "<key>LinearVelocity</key><string>{0, 0}</string></dict>";
  return x + "</dict>";
}

// A level document whose main layer "MAIN_LAYER" holds the sprites.
inline void writeCourseDoc(const std::filesystem::path& file, const std::vector<DocSprite>& sprites,
                           const std::string& mainLayer = "MAIN_LAYER") {
  // Sprites are joined in the order of the vector, so that is also their order in the document. An
  // empty vector gives a layer without children.
  std::string children;
  for (const DocSprite& s : sprites) children += docSpriteXml(s) + "\n";
  std::ofstream(file) << oneElementALine(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Author</key><string>Orrin Tavel</string><key>CreatedWith</key><string>Norvale</string>
<key>ScenePreference</key><dict><key>SafeFrame</key><string>{480, 320}</string>
<key>GameWorld</key><string>{{0, 0}, {1000, 320}}</string>
<key>BackgroundColor</key><string>{{0.1, 0.1}, {0.2, 0}}</string></dict>
<key>Gravity</key><string>{0, -10}</string>
<key>PARALLAX_INFO</key><array/><key>JOINTS_INFO</key><array/>
<key>NODES_INFO</key><array><dict><key>NodeType</key><string>NVLayer</string>
<key>UniqueName</key><string>)" + mainLayer +
                                         R"(</string><key>ZOrder</key><integer>0</integer>
<key>Children</key><array>
)" + children + R"(</array></dict></array></dict></plist>
)");
}

// A flat road of `pieces` pieces, each 640 wide, from x = 0, its top at y = 260.
inline std::vector<DocSprite> flatRoad(int pieces, const std::string& prefix) {
  // Scale 10 makes a piece 10 x 64 = 640 wide, and centres 640 apart make neighbours meet without
  // a gap. Piece 2 is centred at 1600 and reaches from 1280 to 1920. All pieces are static with
  // tag 0, and a count of zero gives an empty road.
  std::vector<DocSprite> v;
  for (int i = 0; i < pieces; ++i)
    v.push_back({prefix + std::to_string(i), 320.0 + 640 * i, 268, 10, 1, 0, 0});
  return v;
}
