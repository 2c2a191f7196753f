// The answer is 9 or 11..18: never 10 and never a 0, which has no key.
#include "game/scene/status/calculater.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/libs/layout.h"
#include "game/scene/helper/menu_parts.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/ui.h"

namespace {

// Puts a sum of two digits over the screen and runs a stored callback once the right answer is
// keyed in. createACalculater draws the question; each key release goes to press, which appends a
// digit and compares the text with ask. A match closes the panel and then runs the callback, while
// a full-length miss leads to reset with the same question. Buttons and timers hold weak
// references, so the caller must keep the returned pointer or the keys do nothing.
constexpr eng::Color kGrey{0.35f, 0.35f, 0.35f, 1};

}  // namespace

// Starting a new group at initPos also undoes the leftward shift press gave the old one. After
// closing, group is null and nothing happens.
void Calculater::reset() {
  if (!group) return;
  auto fresh = eng::newGroup(group.get());
  fresh->name = "calc_answer";
  fresh->x = initPos.x;
  fresh->y = initPos.y;
  if (answerGroup) answerGroup->removeSelf();
  answerGroup = fresh;
  answer.clear();
  count = 0;
}

// Nulling calculaterGroup makes open() false, which is how a pending timer learns that the panel
// has gone. The action does not run from here.
void Calculater::removeSelf() {
  if (calculaterGroup) calculaterGroup->removeSelf();
  calculaterGroup = group = answerGroup = numberGroup = nullptr;
  num1 = num2 = nullptr;
  answer.clear();
  count = 0;
}

void Calculater::press(int n) {
  if (!answerGroup) return;
  ++count;
  // Third and later releases are counted but dropped, so answer holds at most two digits until
  // reset.
  if (count >= 3) return;
  eng::ObjectPtr digit = menuPicture("calc_num" + std::to_string(n), *answerGroup);
  digit->fill = kGrey;
  const double w = shownWidth(*digit);
  digit->x = (count - 1) * w;
  // Digits sit at 0 and w, so moving the group left by w / 2 keeps the pair centred on initPos:
  // with w = 20 they land at -10 and +10.
  answerGroup->x -= (count - 1) * w * 0.5;
  answer += std::to_string(n);

  std::weak_ptr<Calculater> weakSelf = weak_from_this();
  if (answer == ask) {
    eng::performWithDelay(100, [self = weakSelf](const eng::TimerEvent&) {
      CalculaterPtr gate = self.lock();
      if (!gate || !gate->open()) return;
      std::function<void()> guarded = gate->action;
      gate->removeSelf();
      if (guarded) guarded();
    });
  } else if (count == static_cast<int>(ask.size())) {
    // A wrong entry stays visible for 200 ms. With ask "9" the timer starts after one digit, with
    // "15" after two: 1 then 4 shows 14, then clears.
    eng::performWithDelay(200, [self = weakSelf](const eng::TimerEvent&) {
      if (CalculaterPtr gate = self.lock(); gate && gate->open()) gate->reset();
    });
  }
}

CalculaterPtr createACalculater(std::function<void()> action) {
  auto gate = std::make_shared<Calculater>();
  gate->action = std::move(action);
  eng::Scene* scene = eng::currentScene();
  eng::Group& host = scene && scene->view ? *scene->view : eng::stage();

  gate->calculaterGroup = eng::newGroup(&host);
  gate->calculaterGroup->name = "calculater";
  auto dimmer = eng::newRect(centerX, centerY, realW, realH, gate->calculaterGroup.get());
  dimmer->name = "calc_dimmer";
  dimmer->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
  dimmer->addTouchListener([](const eng::TouchEvent&) { return true; });
  dimmer->addTapListener([](const eng::TouchEvent&) { return true; });

  gate->group = eng::newGroup(gate->calculaterGroup.get());
  gate->group->name = "calc_panel";
  gate->group->x = centerX;
  gate->group->y = centerY;
  eng::ObjectPtr base = menuPicture("calc_base", *gate->group);
  const eng::Box pb = base->localBounds();
  const double pw = pb.width(), ph = pb.height();

  std::weak_ptr<Calculater> weak = gate;
  ButtonOptions close;
  close.default_ = "delete";
  close.over = "delete";
  close.overScale = 0.95;
  close.tiedAudioId = sound_id::kTap;
  close.onEvent = [weak](const ButtonEvent& e) {
    if (e.phase == ButtonPhase::Release) {
      if (CalculaterPtr g = weak.lock()) g->removeSelf();
    }
    return true;
  };
  ButtonPtr closeButton = newButton(close);
  closeButton->name = "calc_close";
  closeButton->x = pb.xMax - 12;
  closeButton->y = pb.yMin + 12;
  gate->group->insert(closeButton);

  LayoutRegion pad{pb.xMin + 5, pb.xMax - 5, pb.yMin + 0.35 * ph + 5, pb.yMax - 5, 3, 3};
  const std::vector<LayoutSlot> cells = layoutSetting(pad, 9);

  eng::ObjectPtr equals = menuPicture("calc_equivalent", *gate->group);
  equals->x = pb.xMin + 0.6 * pw;
  equals->y = pb.yMin + 0.25 * ph;
  eng::ObjectPtr plus = menuPicture("calc_add", *gate->group);
  plus->x = pb.xMin + 0.32 * pw;
  plus->y = equals->y;

  const int a = eng::randomInt(1, 9);
  int lo = 11 - a, hi = 9;
  // a = 1 gives lo = 10, which no key has, so b becomes 8 and the sum 9. a = 2 leaves only b = 9,
  // sum 11; a = 9 allows b from 2 to 9, sums 11 to 18.
  if (lo > 9) lo = hi = 8;
  const int b = eng::randomInt(lo, hi);
  gate->ask = std::to_string(a + b);
  gate->num1 = menuPicture("calc_num" + std::to_string(a), *gate->group);
  gate->num2 = menuPicture("calc_num" + std::to_string(b), *gate->group);
  gate->num1->fields["digit"] = a;
  gate->num2->fields["digit"] = b;
  for (const eng::ObjectPtr& n : {gate->num1, gate->num2}) {
    n->fill = kGrey;
    n->y = plus->y;
  }
  gate->num1->x = plus->x - 25;
  gate->num2->x = plus->x + 28;

  gate->initPos = {equals->x + 40, plus->y};
  // Needs group and initPos, so both are set first. This call makes the first answerGroup, without
  // which press returns at once.
  gate->reset();

  gate->numberGroup = eng::newGroup(gate->group.get());
  gate->numberGroup->name = "calc_keys";
  for (int i = 1; i <= 9; ++i) {
    auto faces = std::make_shared<std::vector<PictureRecord>>(
        std::vector<PictureRecord>{{"calc_numBase"}, {"calc_num" + std::to_string(i)}});
    GroupButtonOptions key;
    key.defaultList = faces.get();
    key.overList = faces.get();
    key.overScale = 1;
    key.onEvent = [weak, i](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release) {
        if (CalculaterPtr g = weak.lock()) g->press(i);
      }
      return true;
    };
    ButtonPtr k = newGroupButton(key);
    k->name = "calc_key" + std::to_string(i);
    k->fields["numId"] = i;
    k->x = cells[i - 1].x;
    k->y = cells[i - 1].y;
    gate->numberGroup->insert(k);
  }
  return gate;
}
