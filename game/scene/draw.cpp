// The designer screen: template, canvas, wheels, the three panels and the corner-button flow.
#include "game/scene/draw.h"

#include <array>
#include <cmath>
#include <ctime>

#include "engine/audio/audio.h"
#include "engine/display/mask.h"
#include "engine/display/sprite.h"
#include "engine/input/touch.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/subscription.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/libs/helper.h"
#include "game/scene/data/car_record.h"
#include "game/scene/data/game.h"
#include "game/scene/data/init_car_msg.h"
#include "game/scene/draw_panels.h"
#include "game/scene/helper/canvas.h"
#include "game/scene/helper/car_pictures.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/table_list.h"
#include "game/scene/helper/touch_handler.h"
#include "game/scene/helper/ui.h"

namespace {

double widthOf(const eng::DisplayObject& o) { return o.contentBounds().width(); }
double heightOf(const eng::DisplayObject& o) { return o.contentBounds().height(); }

// create() builds the screen in dependent order: canvas, template, wheels placed by the template,
// panels, then the corner buttons. From there onCorner() moves containerIndex and changeStatus()
// brings buttons, panels and canvas in line with it. The last step runs save(), which turns the
// painting, wheels and stickers into a stored car and opens the level. Many callbacks hold a bare
// pointer to the scene, so destroy() has to cancel timers and tweens.
class DrawScene : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override;
  void destroy() override;

 private:
  void buildTemplate(eng::Group& car);
  void buildWheels(eng::Group& car);
  void buildModelSign();
  void buildControlBar();
  void buildCornerButtons();
  void changeStatus(int i);
  void changeButtons(int i);
  void changeContainer(int i);
  void buttonSwitch(const ButtonPtr& a, const ButtonPtr& b);
  void onCorner(const std::string& which);
  void offsetPaster(const eng::ObjectPtr& sticker);
  void save();
  void stopPulse();
  eng::ObjectPtr selectedSticker() const;
  void startRepeat(std::function<void(eng::DisplayObject&)> step);

  int courseId = 1;
  TrainItem entry;
  // 1 to 3 are the panels. 0 and 4 are the confirming states beyond either end, where panel 1 or 3
  // stays on screen and a second press leaves or saves.
  int containerIndex = 1;
  bool isEnter = false;
  CanvasPtr canvas;
  // Shared ownership matters for sketch and frame: save() takes both out of their groups and puts
  // the same objects back if storing fails.
  eng::GroupPtr carGroup, sketchGroup, modelSign;
  std::shared_ptr<eng::Image> sketch, frame;
  std::shared_ptr<eng::Container> controlBar;
  std::array<std::shared_ptr<eng::Container>, 3> panels;
  ButtonPtr backButton, backButton1, nextButton1, nextButton;
  eng::TimerPtr ButtonTimer;
  int switchGeneration = 0;  // a switch-back planned before a later press is dropped
  TimerRecord timers;        // repeating actions of the sticker controls
  std::vector<eng::TimerPtr> ownTimers;
  eng::Subscription pulseListener;
  int k = 0;
};

void DrawScene::create(const nlohmann::json& params) {
  courseId = params.is_object() ? params.value("courseId", 1) : 1;
  if (courseId < 1 || courseId > static_cast<int>(trainList().size())) {
    eng::print("No car template " + std::to_string(courseId) + "; using template 1");
    courseId = 1;
  }
  // Template numbers start at 1 and the list at 0, so course 3 reads entry 2; the range check
  // above must come first.
  entry = trainList()[static_cast<size_t>(courseId - 1)];
  eng::Group& v = *view;

  eng::setBackgroundColor({237.f / 255, 237.f / 255, 237.f / 255, 1});
  const double startVolume = eng::audio::getVolume(1);
  // Fades channel 1 from its present volume to 0.3 in 20 steps of 100 ms, two seconds in all. From
  // a volume of 1, step 10 sets 0.65.
  ownTimers.push_back(eng::performWithDelay(
      100,
      [startVolume](const eng::TimerEvent& e) {
        eng::audio::setVolume(1, startVolume + (0.3 - startVolume) * e.count / 20.0);
      },
      20));
  timers = createTimerRecord();

  eng::ObjectPtr bkg = designerPicture("draw_bkg", &v);
  // A picture without size keeps its own scale, as the divisions below would otherwise be by zero.
  // Each axis is stretched separately to fill the screen.
  if (const eng::Box b = bkg->localBounds(); b.width() > 0 && b.height() > 0) {
    bkg->xScale = realW / b.width();
    bkg->yScale = realH / b.height();
  }
  bkg->x = centerX;
  bkg->y = centerY;
  for (const char* key : {"fence", "lamp"}) {
    eng::ObjectPtr o = designerPicture(key, &v);
    const eng::Box b = o->localBounds();
    o->x = L + b.width() / 2;
    o->y = Bottom - 25 - b.height() / 2;
  }

  carGroup = eng::newGroup(&v);
  carGroup->name = "carGroup";
  sketchGroup = eng::newGroup(carGroup.get());
  sketchGroup->name = "sketchHeadGroup";
  canvas = createCanvas(*carGroup);
  canvas->carGroup = carGroup;
  addCanvasListener(canvas, {[] {}});
  canvas->offsetPaster = [this](const eng::ObjectPtr& s) { offsetPaster(s); };

  // buildWheels() reads the size and position that buildTemplate() gives the sketch, and both need
  // the canvas, so this order is fixed.
  buildTemplate(*carGroup);
  buildWheels(*carGroup);
  // Starting from a fresh template keeps names of an earlier car out of this one. Course 3 gets
  // the head name "g3".
  SaveTrainMsg = trainMsg();
  SaveTrainMsg["head"]["name"] = "g" + std::to_string(courseId);
  SaveTrainMsg["head"]["wheel1"]["name"] = "wheel1";
  SaveTrainMsg["head"]["wheel2"]["name"] = "wheel1";

  buildModelSign();
  buildControlBar();
  DesignerPanels built = buildPanels(v, canvas);
  panels = built.panels;

  canvas->containerStatus = {true, false, false};
  canvas->setCanvasCanDraw(true);
  // The callback is set before buildCornerButtons() has made the button, hence the null test.
  canvas->setNextButtonIsShow = [this] {
    if (nextButton1) nextButton1->isVisible = true;
  };

  if (Game) {
    Game->onSuspend([this] {
      containerIndex = 1;
      changeStatus(1);
      // The painting outlasts the suspend, so "next" stays as the painting left it.
      const CanvasPart* head = canvas->head();
      nextButton1->isVisible = head && head->isDrawed;
    });
  }

  buildCornerButtons();

  // One swing takes 72 frames, since k moves the angle by 5 degrees: k = 18 gives 1.3 and k = 54
  // gives 0.7. The wrap at 360 is five full swings, so it does not jump.
  pulseListener = eng::addEnterFrame([this](double) {
    k = (k + 1) % 360;
    const double s = 1 + 0.3 * std::sin(5 * k * M_PI / 180);
    nextButton->xScale = nextButton->yScale = s;
    nextButton1->xScale = nextButton1->yScale = s;
  });
  // A finger may slide off a sticker control before it lifts. Listening to the whole screen ends
  // the repeating action wherever the touch ends.
  eng::addGlobalTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) timers.clear();
    return false;
  });
}

void DrawScene::buildTemplate(eng::Group& car) {
  const std::string key = "g" + std::to_string(courseId);
  sketch = std::dynamic_pointer_cast<eng::Image>(designerPicture(key, nullptr));
  // An empty image stands in for a missing picture, because the wheels, the frame and save() all
  // use the sketch without testing it.
  if (!sketch) {
    sketch = std::make_shared<eng::Image>();
    sketch->name = key;
  }
  sketchGroup->insert(sketch);
  sketch->alpha = 0.5;
  const double cw = canvas->headCanvas->width, ch = canvas->headCanvas->height;
  // The picture's own size must be read before width and height are overwritten below. A 240 wide
  // picture on a 300 wide canvas gives the ratio 1.25; a width of 0 counts as the canvas width and
  // gives 1.
  const double ownW = sketch->width > 0 ? sketch->width : cw,
               ownH = sketch->height > 0 ? sketch->height : ch;
  sketch->fields["scaleRatioX"] = cw / ownW;
  sketch->fields["scaleRatioY"] = ch / ownH;
  sketch->width = cw;
  sketch->height = ch;
  sketch->x = canvas->headCanvas->x;
  sketch->y = canvas->headCanvas->y;
  const double rx = cw / ownW, ry = ch / ownH;

  CanvasPart* head = canvas->head();
  auto mask = eng::loadMask("assets/images/paint/mask/" + key + "_m.png");
  if (head && head->snapshot && mask) {
    // The mask is stretched by the same ratios as the template, so both keep the same outline.
    // With a ratio of 1.25 and a maskScale of 1 the factor is about 1.178.
    head->snapshot->setPaintMask(mask, entry.offsetX, entry.offsetY, 0.9425 * rx * entry.maskScale,
                                 0.9425 * ry * entry.maskScale);
  }

  frame = eng::newImageRect("assets/images/paint/frame/" + key + "_l.png", cw, ch, &car);
  frame->name = key + "_l";
  frame->alpha = 0.5;
  frame->x = sketch->x;
  frame->y = sketch->y;

  canvas->headGroup.sketch = sketch;
  canvas->headGroup.sketchFrame = frame;
  canvas->headGroup.mask = mask;
  canvas->headGroup.frameAlpha = 0.5;
  canvas->headGroup.shape = getFilePolygonShape(sketch.get(), false);
  canvas->canvasGroup->fields["outline"] = canvas->headGroup.shape;
}

void DrawScene::buildWheels(eng::Group& car) {
  // The wheel distances are fractions of the template's width, measured from its centre. With no
  // offset and a width of 200, each wheel sits 64 to its side, level with the template's lower
  // edge. The ratio is kept on the wheel for save().
  const double r1 = 0.32 + entry.w1OffsetX, r2 = 0.32 + entry.w2OffsetX;
  const double lower = sketch->y + sketch->height / 2;
  auto make = [&](double x, double ratio) {
    eng::ObjectPtr w = designerPicture("wheel1", &car);
    w->scale(2, 2);
    w->x = x;
    w->y = lower;
    w->name = "wheel1";
    w->fields["offsetWheelRatio"] = ratio;
    return w;
  };
  canvas->headGroup.wheel1 = make(sketch->x - sketch->width * r1, r1);
  canvas->headGroup.wheel2 = make(sketch->x + sketch->width * r2, r2);
}

void DrawScene::buildModelSign() {
  modelSign = eng::newGroup(view.get());
  modelSign->name = "modelSign";
  eng::ObjectPtr twig = designerPicture("twig", nullptr);
  const double tw = widthOf(*twig), th = heightOf(*twig);
  twig->x = R - tw / 2;
  twig->y = Ceiling + 2 * th - 14;
  eng::ObjectPtr frameBox = designerPicture("item_frame", modelSign.get());
  if (const eng::Box b = frameBox->localBounds(); b.width() > 0 && b.height() > 0) {
    frameBox->xScale = 90 / b.width();
    frameBox->yScale = 60 / b.height();
  }
  frameBox->x = twig->x + 4;
  frameBox->y = twig->y + 30;
  // Course 1 has no model to show: the picture number is one below the course number, so course 4
  // shows "t3". Its sign is still built, because changeStatus() uses it, but stays hidden.
  if (courseId != 1) {
    eng::ObjectPtr model = designerPicture("t" + std::to_string(courseId - 1), modelSign.get());
    model->scale(0.8, 0.8);
    model->x = frameBox->x + 4;
    model->y = frameBox->y - 6;
    const double mw = widthOf(*model), lower = model->contentBounds().yMax;
    // These are the same ratios as in buildWheels(), applied to the model's width after its
    // scaling, so the small car matches the one on the canvas.
    const double r1 = 0.32 + entry.w1OffsetX, r2 = 0.32 + entry.w2OffsetX;
    for (double x : {model->x - mw * r1, model->x + mw * r2}) {
      eng::ObjectPtr w = designerPicture("wheel1", modelSign.get());
      w->scale(0.35, 0.35);
      w->x = x;
      w->y = lower;
    }
  }
  // The twig is measured and placed before it belongs to a group, and inserted last so that it
  // lies over the frame and the model.
  modelSign->insert(twig);
  modelSign->isVisible = courseId != 1;
}

void DrawScene::buildControlBar() {
  controlBar = eng::newContainer(150, 30, view.get());
  controlBar->name = "controlBar";
  controlBar->x = centerX;
  controlBar->y = Ceiling + 15;
  controlBar->isVisible = false;
  struct Control {
    const char* key;
    double x;
    bool mirrored;
  } controls[] = {{"control_scale_big", -60, false},
                  {"control_scale_small", -30, false},
                  {"control_rota", 0, false},
                  {"control_rota", 30, true},
                  {"control_delete", 60, false}};
  for (const Control& c : controls) {
    ButtonOptions o;
    o.default_ = c.key;
    o.overScale = 0.8;
    o.touchSizeScale = 1;
    const std::string key = c.key;
    const bool mirrored = c.mirrored;
    // Press starts a repeating action and a later phase ends it. Delete does nothing on press and
    // acts only on the later event, and without a selected sticker a press has no effect.
    o.onEvent = [this, key, mirrored](const ButtonEvent& e) {
      eng::ObjectPtr s = selectedSticker();
      if (e.phase == ButtonPhase::Press) {
        if (!s) return true;
        if (key == "control_scale_big") {
          startRepeat([](eng::DisplayObject& o) {
            // The limit is tested before the step, so the scale can pass it by less than one step:
            // 1.49 becomes 1.51 and then stays. At 20 ms a step, growing from 1 to 1.5 takes about
            // half a second.
            if (o.xScale < 1.5) o.xScale = o.yScale = o.xScale + 0.02;
          });
        } else if (key == "control_scale_small") {
          startRepeat([](eng::DisplayObject& o) {
            if (o.xScale > 0.5) o.xScale = o.yScale = o.xScale - 0.02;
          });
        } else if (key == "control_rota") {
          // One degree every 20 ms makes about 50 degrees a second; the mirrored button turns the
          // other way.
          const double step = mirrored ? 1 : -1;
          startRepeat([step](eng::DisplayObject& o) { o.rotation += step; });
        }
        return true;
      }
      if (key == "control_delete") {
        if (s) removeSticker(*canvas, s.get(), 0.5);
        return true;
      }
      timers.clear();
      // Growing or turning may have pushed the sticker over an edge, so it is brought back once
      // the button is let go.
      if (s) offsetPaster(s);
      return true;
    };
    ButtonPtr b = newButton(o);
    b->name = mirrored ? "control_rota_mirrored" : key;
    b->x = c.x;
    if (mirrored) b->xScale = -1;
    controlBar->insert(b);
  }
}

// The search runs from the end of the list, so the last sticker marked "canControl" wins. A
// sticker without the field counts as not selected, and null means there is none.
eng::ObjectPtr DrawScene::selectedSticker() const {
  for (auto it = canvas->paster.rbegin(); it != canvas->paster.rend(); ++it)
    if ((*it)->fields.value("canControl", false)) return *it;
  return nullptr;
}

void DrawScene::startRepeat(std::function<void(eng::DisplayObject&)> step) {
  // The timer holds only a weak reference, so it neither keeps a deleted sticker alive nor changes
  // one already taken off the screen. The count of 0 lets it repeat until timers.clear().
  std::weak_ptr<eng::DisplayObject> weak = selectedSticker();
  timers.performWithDelay(
      20,
      [weak, step](const eng::TimerEvent&) {
        if (eng::ObjectPtr s = weak.lock(); s && !s->removed()) step(*s);
      },
      0);
}

// Each edge is tested on its own, and the lower limit is the template's bottom edge, not the
// screen's. With that edge at 200, a sticker reaching down to 210 moves up by 14 and ends at 196.
void DrawScene::offsetPaster(const eng::ObjectPtr& s) {
  if (!s || s->removed()) return;
  const eng::Box b = s->contentBounds();
  const double lower = sketch ? sketch->y + sketch->height / 2 : Bottom;
  auto nudge = [&](double dx, double dy) {
    eng::TweenParams tw;
    tw.time = 200;
    // An axis without a shift is left out of the tween, so a sideways move and an up or down move
    // can run together without overwriting each other.
    if (dx != 0) tw.x = s->x + dx;
    if (dy != 0) tw.y = s->y + dy;
    eng::transition::to(s, tw);
  };
  if (b.yMax > lower) nudge(0, -(b.yMax - lower + 4));
  if (b.yMin < Ceiling) nudge(0, Ceiling - b.yMin + 2);
  if (b.xMin < L) nudge(L - b.xMin + 2, 0);
  if (b.xMax > R) nudge(-(b.xMax - R + 2), 0);
}

void DrawScene::buildCornerButtons() {
  auto make = [this](const char* key, bool left, bool shown) {
    ButtonOptions o;
    o.default_ = key;
    o.overScale = 0.8;
    o.touchSizeScale = 1;
    const std::string name = key;
    o.onEvent = [this, name](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release) onCorner(name);
      return true;
    };
    ButtonPtr b = newButton(o);
    b->name = key;
    view->insert(b);
    // The picture is measured where there is one, so the margin follows what is drawn. At the full
    // pulse half the width is 0.65 w, which leaves 0.05 w to the screen's side edge.
    const eng::Box bb = b->default_ ? b->default_->contentBounds() : b->contentBounds();
    const double w = bb.width(), h = bb.height();
    b->x = left ? L + 0.7 * w : R - 0.7 * w;
    // Low enough that the next buttons' pulse (to 1.3 times) stays inside the top edge.
    b->y = Ceiling + 0.7 * h + 2;
    b->isVisible = shown;
    return b;
  };
  // The "1" buttons are the ordinary ones and the other two the confirming ones that replace them.
  // At the start only the ordinary home button shows, as nothing is painted yet.
  backButton = make("draw_home", true, false);
  backButton1 = make("draw_home1", true, true);
  nextButton1 = make("draw_next1", false, false);
  nextButton = make("draw_next", false, false);
}

void DrawScene::changeButtons(int i) {
  if (i < 1) {
    buttonSwitch(backButton1, backButton);
  } else if (i <= 3) {
    // Settling on a panel first makes pending switch steps stale, then stops running tweens. The
    // scale is reset because a tween stopped halfway can leave its button almost at nothing.
    ++switchGeneration;
    for (const ButtonPtr& b : {backButton, backButton1, nextButton1, nextButton}) {
      eng::transition::cancel(b.get());
      b->xScale = b->yScale = 1;
    }
    backButton->isVisible = false;
    nextButton->isVisible = false;
    backButton1->isVisible = true;
    if (CanvasPart* head = canvas->head(); head && head->isDrawed) nextButton1->isVisible = true;
    controlBar->isVisible = i == 3;
  } else {
    buttonSwitch(nextButton1, nextButton);
  }
}

// Replaces a by b for about three seconds, then switches back: shrink a, grow b, wait, shrink b,
// grow a, with 100 ms for each tween. Every step compares its generation with the current one, so
// a newer switch or a settled panel ends the chain where it stands.
void DrawScene::buttonSwitch(const ButtonPtr& a, const ButtonPtr& b) {
  const int gen = ++switchGeneration;
  auto grow = [](const ButtonPtr& btn, std::function<void()> done) {
    const double sx = btn->xScale < 0 ? -1 : 1;
    btn->isVisible = true;
    btn->xScale = 0.001 * sx;
    btn->yScale = 0.001;
    eng::TweenParams tw;
    tw.time = 100;
    tw.xScale = sx;
    tw.yScale = 1;
    tw.onComplete = [done](eng::DisplayObject&) { done(); };
    eng::transition::to(btn, tw);
  };
  auto shrink = [](const ButtonPtr& btn, std::function<void()> done) {
    const double sx = btn->xScale < 0 ? -1 : 1;
    eng::TweenParams tw;
    tw.time = 100;
    tw.xScale = 0.001 * sx;
    tw.yScale = 0.001;
    tw.onComplete = [btn, done](eng::DisplayObject&) {
      btn->isVisible = false;
      done();
    };
    eng::transition::to(btn, tw);
  };
  shrink(a, [this, a, b, gen, grow, shrink] {
    if (gen != switchGeneration) return;
    grow(b, [this, a, b, gen, grow, shrink] {
      if (gen != switchGeneration) return;
      ButtonTimer =
          eng::performWithDelay(3000, [this, a, b, gen, grow, shrink](const eng::TimerEvent&) {
            if (gen != switchGeneration) return;
            shrink(b, [this, a, gen, grow] {
              if (gen != switchGeneration) return;
              grow(a, [this, gen] {
                if (gen != switchGeneration) return;
                // The time to confirm has run out, so the index returns to the panel still on
                // screen: 4 to 3, or 0 to 1.
                if (containerIndex == 4) containerIndex = 3;
                if (containerIndex == 0) containerIndex = 1;
                view->fields["containerIndex"] = containerIndex;
              });
            });
          });
    });
  });
}

void DrawScene::changeContainer(int i) {
  for (int p = 0; p < 3; ++p) {
    panels[p]->isVisible = p == i - 1;
    canvas->containerStatus[p] = p == i - 1;
  }
}

// States 0 and 4 only swap the corner buttons; panel, canvas and sign stay as they were. Painting
// is possible on panel 1 alone, and the template's frame is hidden on the other two.
void DrawScene::changeStatus(int i) {
  changeButtons(i);
  if (i >= 1 && i <= 3) changeContainer(i);
  view->fields["containerIndex"] = containerIndex;
  if (i == 1) {
    eng::TweenParams tw;
    tw.time = 200;
    tw.x = 0;
    eng::transition::to(modelSign, tw);
    canvas->setCanvasCanDraw(true);
    frame->isVisible = true;
  } else if (i == 2 || i == 3) {
    eng::TweenParams tw;
    tw.time = 200;
    // The distance comes from the sign's height, not its width: a height of 100 moves it 150 to
    // the right. Panel 1 brings it back to 0.
    tw.x = 1.5 * modelSign->contentBounds().height();
    eng::transition::to(modelSign, tw);
    canvas->setCanvasCanDraw(false);
    frame->isVisible = false;
  }
}

void DrawScene::onCorner(const std::string& which) {
  // Cancelling the timer covers the three-second wait only; tweens already under way are made
  // harmless by the generation count.
  auto cancelSwitch = [this] {
    if (ButtonTimer) eng::cancelTimer(ButtonTimer);
    ButtonTimer.reset();
  };
  if (which == "draw_next1" && containerIndex < 4) {
    cancelSwitch();
    containerIndex += 1;
    // From 0 the step forward gives 1, the panel already on screen, so it goes on to 2. The home
    // button has the mirror case below: from 4 it passes over 3 and lands on 2.
    if (containerIndex == 1) containerIndex = 2;
    changeStatus(containerIndex);
  } else if (which == "draw_next" && containerIndex < 4) {
    containerIndex += 1;
    changeStatus(containerIndex);
  } else if (which == "draw_next" && containerIndex == 4) {
    CanvasPart* head = canvas->head();
    // An unpainted car is not saved. isEnter stays true after a successful save, so another press
    // before the scene changes cannot store the same car twice.
    if (head && head->isDrawed && !isEnter) save();
  } else if (which == "draw_home1" && containerIndex > 0) {
    cancelSwitch();
    containerIndex -= 1;
    if (containerIndex == 3) containerIndex = 2;
    changeStatus(containerIndex);
  } else if (which == "draw_home" && containerIndex > 0) {
    containerIndex -= 1;
    changeStatus(containerIndex);
  } else if (which == "draw_home" && containerIndex == 0) {
    cancelSwitch();
    stopPulse();
    eng::gotoScene("scene.course", {eng::SceneEffect::SlideRight, 500, nullptr});
  }
  view->fields["containerIndex"] = containerIndex;
}

void DrawScene::stopPulse() { pulseListener.cancel(); }

void DrawScene::save() {
  if (ButtonTimer) eng::cancelTimer(ButtonTimer);
  ButtonTimer.reset();
  // With the timer cancelled and the generation raised, containerIndex stays at 4. If storing
  // fails, the next press on the button therefore leads here again.
  ++switchGeneration;
  stopPulse();
  isEnter = true;
  canvas->viewGroup->isVisible = false;

  const CarNames names = freeCarNames(static_cast<long long>(std::time(nullptr)));
  eng::print(" go ....... ");
  // The selection is cleared before the pictures are taken.
  selectSticker(*canvas, nullptr);
  nlohmann::json record = buildCarRecord(SaveTrainMsg, names);

  // The template and its frame leave the pictures; they come back if the save fails.
  TemplateBox templ{sketch->x, sketch->y, sketch->contentBounds()};
  const int frameIndex = carGroup->indexOf(frame.get());
  sketchGroup->remove(sketch.get());
  carGroup->remove(frame.get());

  CanvasPart* head = canvas->head();
  CarPictures pics = takeCarPictures(*carGroup, *head);
  const eng::Box hb = head->contentBounds();
  // Half the difference between the canvas size and the bounds is the margin on one side: 300
  // against 260 gives 20.
  const double offsetX = (head->w - hb.width()) / 2, offsetY = (head->h - hb.height()) / 2;
  // Has to run before buildShapeData(), which is given head->finalShape.
  canvas->getFinalPhysicShapes(*head, "head", -1);

  auto wheel = [&](const eng::ObjectPtr& w) {
    const eng::Box b = w->contentBounds();
    WheelPlacement p;
    p.width = b.width();
    p.height = b.height();
    p.ratio = w->fields.value("offsetWheelRatio", 0.32);
    // offsetx is the wheel's centre relative to the template's, while offsety is the template's
    // lower edge itself, not a difference.
    p.offsetx = (b.xMin + b.xMax) / 2 - templ.x;
    p.offsety = templ.bounds.yMax;
    return p;
  };
  std::vector<StickerPlacement> stickers;
  for (const eng::ObjectPtr& s : canvas->paster) {
    StickerPlacement p;
    p.name = s->name;
    if (s->fields.contains("animationName"))
      p.animationName = s->fields["animationName"].get<std::string>();
    const GPoint c = s->localToContent(0, 0);
    const GPoint up = getWorldPos2(*s, true);
    p.x = c.x;
    p.y = c.y;
    p.cx = up.x;
    p.cy = up.y;
    auto* g = dynamic_cast<eng::Group*>(s.get());
    // For a group only the first child sets the size, so its other children do not widen the
    // sticker. The absolute scale keeps the size positive: 80 wide at -0.5 gives 40, while p.scale
    // keeps the sign.
    const eng::Box pb = g && g->numChildren() ? g->at(0)->localBounds() : s->localBounds();
    p.width = pb.width() * std::abs(s->xScale);
    p.height = pb.height() * std::abs(s->yScale);
    p.scale = s->xScale;
    p.rotation = s->rotation;
    stickers.push_back(p);
  }
  nlohmann::json shape =
      buildShapeData(ShapeMsg, head->finalShape, offsetX, offsetY, wheel(canvas->headGroup.wheel1),
                     wheel(canvas->headGroup.wheel2), stickers, templ);

  std::optional<int> number = storeCar(names, pics, record, shape);
  if (!number) {
    // The child keeps the design on screen and may press save again.
    sketchGroup->insert(0, sketch);
    // indexOf may have found no frame; a negative index becomes 0 before the cast, which would
    // otherwise make it huge.
    carGroup->insert(static_cast<size_t>(std::max(0, frameIndex)), frame);
    canvas->viewGroup->isVisible = true;
    canvas->canCreatePhysics = true;
    isEnter = false;
    selectSticker(*canvas, canvas->paster.empty() ? nullptr : canvas->paster.back().get());
    return;
  }
  // The shared records change only once the car is stored, so a retry after a failure starts from
  // the same record as the first attempt.
  SaveTrainMsg = record;
  ShapeMsg = shape;
  nlohmann::json params = {
      {"msg", record}, {"shapeMsg", shape}, {"isCreateTrain", true}, {"trainID", *number}};
  // The parameters are copied into the timer, since the local ones are gone when it fires.
  // ownTimers lets destroy() cancel it.
  ownTimers.push_back(eng::performWithDelay(100, [params](const eng::TimerEvent&) {
    eng::gotoScene("scene.level", {eng::SceneEffect::SlideLeft, 300, params});
  }));
}

void DrawScene::destroy() {
  stopPulse();
  timers.clear();
  if (ButtonTimer) eng::cancelTimer(ButtonTimer);
  for (const eng::TimerPtr& t : ownTimers) eng::cancelTimer(t);
  ownTimers.clear();
  // Makes any switch step that still arrives return before it touches the buttons or the view.
  ++switchGeneration;
  for (const ButtonPtr& b : {backButton, backButton1, nextButton1, nextButton})
    if (b) eng::transition::cancel(b.get());
  // The suspend callback points at this scene, so it is dropped before Game could call it on a
  // scene that no longer exists.
  if (Game) Game->onResume();
  if (mySoundLoader) mySoundLoader->stop(21);
}

}  // namespace

std::unique_ptr<eng::Scene> newDrawScene() { return std::make_unique<DrawScene>(); }
