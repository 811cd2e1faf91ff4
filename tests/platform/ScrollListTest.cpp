#include <tuple>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/Tween.h"

using namespace Platform;

namespace {

// 20 rows of 100 units, each one button from edge to edge, in a view 400 units tall: at 540 x 960
// the canvas has 2 units a pixel, and the view is screen pixels y 380..580.
class ScrollListTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& view = CreateUiObject(canvas, "list");
    view.GetComponent<RectTransform>()->SetSizeDelta({600, 400});
    list = &view.AddComponent<ScrollList>(100.f);
    list->Setup(
        20,
        [](GameObject& content) -> GameObject& {
          GameObject& row = CreateUiObject(content, "row");
          GameObject& button = CreateUiObject(row, "button");
          button.GetComponent<RectTransform>()->Stretch();
          button.AddComponent<Image>();
          button.AddComponent<Button>();
          return row;
        },
        nullptr);
    engine->StepFrames(2);
  }
  RectTransform& ButtonOf(int row) {
    GameObject* item = list->ItemAt(row);
    EXPECT_NE(item, nullptr) << "row " << row << " is not made";
    return *item->transform().Children()[0]->gameObject().GetComponent<RectTransform>();
  }
  void ResizeView(float height) {
    list->gameObject().GetComponent<RectTransform>()->SetSizeDelta({600, height});
    engine->StepFrames(3);
  }
  // The pixel row of the screen at the middle of `row` at the list's position now.
  float RowMiddle(int row) const { return 580 - (static_cast<float>(row) * 100 + 50 - list->Position()) / 2; }

  ScrollList* list = nullptr;
};

TEST_F(ScrollListTest, ScrollIntoViewMovesTheLeastDistance) {
  // start position, row, position after, pixels the content moved up
  const std::tuple<float, int, float, float> cases[] = {
      {0, 2, 0, 0},        // in view: stays
      {0, 4, 100, 50},     // below: its bottom to the view's bottom
      {350, 3, 300, -25},  // partly above: its top to the view's top
  };
  for (const auto& [start, row, after, moved] : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << row << " from " << start);
    list->SetPosition(start);
    engine->StepFrames(2);
    EXPECT_FLOAT_EQ(list->ScrollIntoView(ButtonOf(row)), moved);
    EXPECT_FLOAT_EQ(list->Position(), after);
    EXPECT_EQ(list->Kept(), &ButtonOf(row));
  }
}

TEST_F(ScrollListTest, ARelayoutKeepsTheTappedPieceInViewUntilTheListIsScrolled) {
  // Row 3 is the lowest whole row; the tap alone scrolls nothing.
  engine->input().InjectTap({270, RowMiddle(3)});
  engine->StepFrames(3);
  EXPECT_EQ(list->Kept(), &ButtonOf(3));
  EXPECT_FLOAT_EQ(list->Position(), 0);
  // A smaller view (a resize) would hide it: the list scrolls so that it shows whole.
  ResizeView(250);
  EXPECT_FLOAT_EQ(list->Position(), 150);
  // Room again: it goes back to where it was tapped, under the pointer.
  ResizeView(400);
  EXPECT_FLOAT_EQ(list->Position(), 0) << "not back where it was tapped";

  // The wheel lets go of it: the next relayout moves nothing.
  list->Wheel(-1);
  engine->StepFrames(2);
  EXPECT_EQ(list->Kept(), nullptr);
  const float scrolled = list->Position();
  ResizeView(200);
  EXPECT_FLOAT_EQ(list->Position(), scrolled);
}

TEST_F(ScrollListTest, GlideToEasesThereAndJumpsUnderReducedMotion) {
  list->GlideTo(500, 0.4f);
  engine->StepFrames(3);
  const float early = list->Position();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 500);
  engine->StepFrames(30);
  EXPECT_FLOAT_EQ(list->Position(), 500);

  // The wheel stops a glide where it is.
  list->GlideTo(1000, 0.4f);
  engine->StepFrames(3);
  list->Wheel(1);
  engine->StepFrames(2);
  const float stopped = list->Position();
  engine->StepFrames(30);
  EXPECT_FLOAT_EQ(list->Position(), stopped);
  EXPECT_LT(stopped, 1000);

  engine->tweens().reducedMotion = true;
  list->GlideTo(200, 0.4f);
  EXPECT_FLOAT_EQ(list->Position(), 200);
}

}  // namespace
