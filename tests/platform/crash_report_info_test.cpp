// A template's crash-report marker is known to content by name and leaves its object in the frame it is made.
#include "platform/sdk/crash_report_info.h"

#include <gmock/gmock.h>

#include "engine/describe/class_info.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/support/lua_test.h"

namespace ormo::platform {
namespace {

class CrashReportInfoTest : public test::LuaTest {};

TEST_F(CrashReportInfoTest, ContentNamesItAndItRemovesItselfAtOnce) {
  const engine::ClassInfo* type = engine::ClassInfo::Find("CrashReportInfo");
  ASSERT_NE(type, nullptr);
  engine::SceneObject* object = engine::SceneObject::Create("App");
  // Gone by the end of the frame it was made in, as any destroyed component.
  const engine::Handle<CrashReportInfo> info(static_cast<CrashReportInfo*>(object->AddComponentOf(*type)));
  engine::World::RunFrame(0.02);
  EXPECT_FALSE(info);
  EXPECT_EQ(object->GetComponent<CrashReportInfo>(), nullptr);
}

}  // namespace
}  // namespace ormo::platform
