// Frame layouts of the sticker sheets and the sequences of the animated stickers.
#include "game/scene/helper/sticker_sheets.h"

namespace {

// Looks up sheet layouts and animation sequences by module path in two fixed tables. A lambda
// builds each table on first use and a function-local static keeps it, so later calls just search.
// A lookup strips the folder prefix from the path and finds the remaining key in the map. Layouts
// are handed out as pointers into the table, while a sequence is copied into a new one-entry map.
const std::string kLayoutFolder = "assets/images/drawUI/SpriteSheet/";
const std::string kSequenceFolder = "assets/images/drawUI/Animations/";

// One sheet before conversion. All its frames share one size, and names needs at least as many
// entries as origins, since both are read with the same index.
struct SheetDef {
  int n;
  double contentW, contentH, frameW, frameH;
  std::vector<std::pair<double, double>> origins;
  std::vector<std::string> names;
};

// The first name has no suffix: numberedNames(5, 4) gives paster5, paster5_1, paster5_2 and
// paster5_3.
std::vector<std::string> numberedNames(int n, int count) {
  std::vector<std::string> names{"paster" + std::to_string(n)};
  for (int i = 1; i < count; ++i)
    names.push_back("paster" + std::to_string(n) + "_" + std::to_string(i));
  return names;
}

const std::map<std::string, SheetLayout>& layouts() {
  static const std::map<std::string, SheetLayout> table = [] {
    // One fixed step cannot give these origins, as the spacing is uneven: the rows start 72, 71
    // and 72 apart.
    const std::vector<std::pair<double, double>> four{{2, 2}, {2, 74}, {2, 145}, {2, 217}};
    const std::vector<SheetDef> defs{
        {5, 80, 287, 77, 69, four, numberedNames(5, 4)},
        {6, 103, 382, 100, 93, {{2, 2}, {2, 98}, {2, 193}, {2, 288}}, numberedNames(6, 4)},
        {7, 74, 86, 34, 83, {{2, 2}, {39, 2}}, numberedNames(7, 2)},
        {8, 80, 320, 77, 78, {{2, 2}, {2, 82}, {2, 162}, {2, 242}}, numberedNames(8, 4)},
        {9, 71, 312, 68, 76, {{2, 2}, {2, 80}, {2, 158}, {2, 236}}, numberedNames(9, 4)},
        {10, 116, 439, 113, 107, {{2, 2}, {2, 112}, {2, 221}, {2, 331}}, numberedNames(10, 4)},
        {11, 72, 291, 69, 70, {{2, 2}, {2, 75}, {2, 147}, {2, 220}}, numberedNames(11, 4)},
        {12,
         71,
         375,
         68,
         73,
         {{2, 2}, {2, 77}, {2, 152}, {2, 227}, {2, 302}},
         numberedNames(12, 5)},
        {13, 40, 74, 37, 35, {{2, 2}, {2, 39}}, {"paster13", "paster15"}},
        {14, 40, 74, 37, 35, {{2, 2}, {2, 39}}, {"paster14", "paster15"}},
    };
    std::map<std::string, SheetLayout> out;
    for (const SheetDef& d : defs) {
      SheetLayout l;
      l.sheetContentWidth = d.contentW;
      l.sheetContentHeight = d.contentH;
      for (size_t i = 0; i < d.origins.size(); ++i) {
        l.frames.push_back(
            eng::frameBox(d.origins[i].first, d.origins[i].second, d.frameW, d.frameH));
        // Numbers start at 1, which leaves 0 free for getFrameIndex to report an unknown name.
        l.frameIndex[d.names[i]] = static_cast<int>(i) + 1;
      }
      out["sheet_paster" + std::to_string(d.n)] = std::move(l);
    }
    return out;
  }();
  return table;
}

const std::map<std::string, eng::SpriteSequence>& sequences() {
  static const std::map<std::string, eng::SpriteSequence> table = [] {
    std::vector<int> paster12;
    auto repeat = [&](int frame, int times) {
      paster12.insert(paster12.end(), size_t(times), frame);
    };
    // The entries stand in playing order, 11 + 1 + 1 + 11 + 8 + 11 + 8 = 51 in all, with a run of
    // frame 1 before each change.
    repeat(1, 11);
    paster12.push_back(4);
    paster12.push_back(5);
    repeat(1, 11);
    repeat(2, 8);
    repeat(1, 11);
    repeat(3, 8);
    const std::vector<int> four{1, 2, 3, 4}, two{1, 2};
    const std::vector<eng::SpriteSequence> rows{
        {"ani_paster5", four, 600, 0},  {"ani_paster6", four, 600, 0},
        {"ani_paster7", two, 300, 0},   {"ani_paster8", four, 600, 0},
        {"ani_paster9", four, 400, 0},  {"ani_paster10", four, 600, 0},
        {"ani_paster11", four, 600, 0}, {"ani_paster12", paster12, 5000, 0},
        {"ani_paster13", two, 400, 0},  {"ani_paster14", two, 400, 0},
    };
    std::map<std::string, eng::SpriteSequence> out;
    // Keyed by the row's own name, so the key and the name inside the sequence cannot differ.
    for (const auto& r : rows) out[r.name] = r;
    return out;
  }();
  return table;
}

// Modules are named by folder and name; the bare name is accepted too.
std::string moduleName(const std::string& modulePath, const std::string& folder) {
  // Only a leading folder is cut off: the folder followed by "sheet_paster5" gives
  // "sheet_paster5", and a bare name fails the comparison and comes back unchanged.
  if (modulePath.compare(0, folder.size(), folder) == 0) return modulePath.substr(folder.size());
  return modulePath;
}

}  // namespace

int SheetLayout::getFrameIndex(const std::string& name) const {
  auto it = frameIndex.find(name);
  return it == frameIndex.end() ? 0 : it->second;
}

// The pointer stays valid for the rest of the run, because the table is not changed once it is
// built. The table keeps ownership.
const SheetLayout* sheetLayoutModule(const std::string& modulePath) {
  auto it = layouts().find(moduleName(modulePath, kLayoutFolder));
  return it == layouts().end() ? nullptr : &it->second;
}

std::map<std::string, eng::SpriteSequence> animationSequences(const std::string& modulePath) {
  auto it = sequences().find(moduleName(modulePath, kSequenceFolder));
  if (it == sequences().end()) return {};
  return {{it->first, it->second}};
}
