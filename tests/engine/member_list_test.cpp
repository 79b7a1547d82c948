#include "engine/base/member_list.h"

#include <gmock/gmock.h>

#include <vector>

namespace ormo::engine {
namespace {

struct Member {
  int place = -1;
};
using Members = MemberList<Member, &Member::place>;

// Clearing a crowd is linear: a member that leaves moves no other, so the last of 2,000 keeps its place
// while the 1,999 before it leave one by one, and the holes close in one pass afterwards.
TEST(MemberListTest, LeavingMovesNoOtherMemberUntilTheHolesClose) {
  std::vector<Member> crowd(2000);
  Members list;
  for (Member& member : crowd) list.Join(member);
  Member& last = crowd.back();
  for (size_t i = 0; i + 1 < crowd.size(); ++i) {
    list.Leave(crowd[i]);
    ASSERT_EQ(last.place, 1999) << "after " << i + 1 << " left";
    ASSERT_EQ(crowd[i].place, -1);
    ASSERT_EQ(list[i], nullptr);
  }
  list.Leave(crowd[0]);  // twice: nothing more happens
  list.Compact();
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], &last);
  EXPECT_EQ(last.place, 0);
}

TEST(MemberListTest, ClosingTheHolesKeepsTheJoiningOrder) {
  std::vector<Member> crowd(6);
  Members list;
  for (Member& member : crowd) list.Join(member);
  list.Leave(crowd[1]);
  list.Leave(crowd[4]);
  list.Join(crowd[1]);  // back in, behind the others
  EXPECT_EQ(list.size(), 7u) << "the holes stay until the list is compacted";
  list.Compact();
  EXPECT_THAT(list.entries(), ::testing::ElementsAre(&crowd[0], &crowd[2], &crowd[3], &crowd[5], &crowd[1]));
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->place, int(i));
  EXPECT_EQ(crowd[4].place, -1);
}

}  // namespace
}  // namespace ormo::engine
