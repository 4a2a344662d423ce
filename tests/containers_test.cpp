// CStr, CPtrArray and CArray: growth, copy and default-element rules.
#include <common/CArray.h>
#include <common/CPtrArray.h>
#include <common/CStr.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Pins the exact capacities and element lifetimes that users of the three containers see. The
// string tests check capacity next to text, because a buffer is kept when the new text fits and
// replaced when it does not. The pointer array tests use an element that counts its live
// instances, so a leak, an extra delete or a hidden creation shows up as a number. That count is
// shared by the tests, so they compare it with a reading taken earlier in the same test.
TEST(CStr, AssignReusesABufferThatIsLargeEnough) {
  CStr s;
  EXPECT_EQ(s.Capacity(), 0u);
  EXPECT_STREQ(s.Text(), "") << "a string without buffer reads as empty";
  // Nine characters and the terminator need 10 bytes.
  s.Assign("123456789");
  EXPECT_EQ(s.Capacity(), 10u);
  s.Assign("abc");
  EXPECT_EQ(s.Capacity(), 10u) << "capacity never shrinks";
  EXPECT_EQ(s.Length(), 3u);
  EXPECT_STREQ(s.Text(), "abc");
  // Fifteen characters need 16 bytes, more than the 10 at hand, so this call has to allocate.
  s.Assign("abcdefghijklmno");
  EXPECT_EQ(s.Capacity(), 16u) << "a too small buffer is replaced by one of exactly n + 1";
}

TEST(CStr, AssignOfNullOrEmptyKeepsTheBuffer) {
  for (const char *empty : {static_cast<const char *>(nullptr), ""}) {
    CStr s("hello");
    s.Assign(empty);
    EXPECT_EQ(s.Length(), 0u);
    // "hello" took 5 + 1 bytes, and emptying the string gives none of them back.
    EXPECT_EQ(s.Capacity(), 6u);
    EXPECT_STREQ(s.Text(), "");
  }
}

TEST(CStr, AssignFromItsOwnBuffer) {
  CStr s("Bone_Arm");
  s.Assign(s.Text());
  EXPECT_STREQ(s.Text(), "Bone_Arm") << "its own buffer changes nothing";
  // "Bone_" is five characters long, so the source starts at "Arm" inside the destination. The
  // capacity suffices, so source and destination share one buffer during the copy.
  s.Assign(s.Text() + 5);
  EXPECT_STREQ(s.Text(), "Arm") << "a pointer inside its own buffer copies correctly";
  EXPECT_EQ(s.Length(), 3u);
  s = s;
  EXPECT_STREQ(s.Text(), "Arm");
}

TEST(CStr, AssignConcat) {
  CStr s("old");
  s.AssignConcat("", "");
  EXPECT_STREQ(s.Text(), "");
  EXPECT_EQ(s.Capacity(), 4u) << "an empty result empties as Assign(\"\") does";
  s.AssignConcat("Left", "Arm");
  EXPECT_STREQ(s.Text(), "LeftArm");
  EXPECT_EQ(s.Capacity(), 8u);
  // The result needs 10 bytes but the buffer has 8, so it is replaced while the first argument
  // still points into it. Freeing the old buffer before reading the argument would break this
  // case.
  s.AssignConcat(s.Text(), "_1");
  EXPECT_STREQ(s.Text(), "LeftArm_1") << "an argument may be the string itself";
}

TEST(CStr, ReplaceFirst) {
  struct Case {
    const char *text, *pattern, *replacement, *expected;
  } cases[] = {
      {"Bone_Bone", "Bone", "Arm", "Arm_Bone"}, // only the first occurrence
      {"Bone_Bone", "Leg", "Arm", "Bone_Bone"}, // no occurrence: an equal copy
      {"abc", "", "X", "Xabc"},                 // an empty pattern matches at 0
      {"", "", "X", ""},                        // an empty source stays empty
      {"abc", "bcd", "X", "abc"},               // the pattern runs past the text's end
      {"abc", "c", "", "ab"},                   // the replacement may be empty
      {"\x83\x4cL", "L", "R", "\x83\x4cR"},     // code page 932: 4C after 83 is no 'L'
  };
  for (const auto &c : cases) {
    const CStr source(c.text);
    EXPECT_STREQ(source.ReplaceFirst(c.pattern, c.replacement).Text(), c.expected)
        << c.text << " / " << c.pattern;
    EXPECT_STREQ(source.Text(), c.text) << "the source is unchanged";
  }
}

// An element that counts its live instances, to see what the array deletes.
struct Counted {
  static inline int live = 0;
  // A value other than 0 tells a default-constructed element from zeroed memory.
  int value = 7;
  Counted() { ++live; }
  Counted(const Counted &o) : value(o.value) { ++live; }
  // Assignment leaves the count alone: both elements exist before and after it.
  Counted &operator=(const Counted &) = default;
  ~Counted() { --live; }
};

TEST(CPtrArray, GrowsTo32ThenDoubles) {
  CPtrArray<Counted> a;
  uint32_t seen[3] = {};
  // 65 additions cross both limits: the 33rd finds 32 slots full, the 65th finds 64 full.
  for (int i = 1; i <= 65; ++i) {
    a.Add().value = i;
    if (i == 1)
      seen[0] = a.GetCapacity();
    if (i == 33)
      seen[1] = a.GetCapacity();
    if (i == 65)
      seen[2] = a.GetCapacity();
  }
  EXPECT_EQ(seen[0], 32u);
  EXPECT_EQ(seen[1], 64u);
  EXPECT_EQ(seen[2], 128u);
  EXPECT_EQ(a.GetAt(64).value, 65);
}

TEST(CPtrArray, ReadsPastTheEndGiveTheDefaultElement) {
  CPtrArray<Counted> a;
  a.Add().value = 1;
  // Index 1 equals the count, the first index that is out of range.
  const Counted &d = a.GetAt(1);
  EXPECT_EQ(d.value, 7);
  EXPECT_EQ(a.GetCount(), 1u) << "a read never adds";
  EXPECT_EQ(&a.GetAt(5), &a.GetAt(9)) << "one shared default element per form";
  a.RemoveAt(1);
  EXPECT_EQ(a.GetCount(), 1u) << "RemoveAt(count) does nothing";
}

TEST(CPtrArray, SetSizeLeavesEmptySlotsThatCopyAsDefaults) {
  CPtrArray<Counted> a;
  const CPtrArray<Counted> &readOnly = a;
  (void)a.GetAt(0), (void)readOnly.GetAt(0); // both shared default elements exist from here
  const int before = Counted::live;
  a.SetSize(5);
  EXPECT_EQ(a.GetCount(), 5u);
  EXPECT_EQ(a.GetCapacity(), 5u);
  EXPECT_EQ(Counted::live, before + 0) << "SetSize creates no element";
  EXPECT_EQ(a.GetAt(3).value, 7);
  CPtrArray<Counted> b;
  b = a;
  EXPECT_EQ(b.GetCount(), 5u);
  // The five slots of the source still hold nothing, even after the read of slot 3, so the five
  // new instances all belong to the copy.
  EXPECT_EQ(Counted::live, before + 5) << "the copy holds five real default elements";
}

TEST(CPtrArray, RemoveAtShiftsAndDeletes) {
  const int before = Counted::live;
  {
    CPtrArray<Counted> a;
    for (int i = 0; i < 4; ++i)
      a.Add().value = i;
    // The values 0, 1, 2, 3 become 0, 2, 3: the later elements move down one slot and keep their
    // order.
    a.RemoveAt(1);
    EXPECT_EQ(a.GetCount(), 3u);
    EXPECT_EQ(a.GetAt(1).value, 2);
    EXPECT_EQ(Counted::live, before + 3);
    a.SetSize(1);
    EXPECT_EQ(Counted::live, before + 1);
    a.RemoveAll();
    EXPECT_EQ(a.GetCapacity(), 32u) << "RemoveAll keeps the block";
  }
  // The inner scope has ended, so the array's destructor has run and no element may be left.
  EXPECT_EQ(Counted::live, before);
}

TEST(CPtrArray, AssignmentCopiesAndSurvivesSelfAssignment) {
  CPtrArray<CStr> a;
  a.Add().Assign("SelectItem Arm");
  a.Add().Assign("ItemActive");
  CPtrArray<CStr> b;
  b.Add().Assign("old");
  b = a;
  a.GetAt(0).Assign("changed");
  EXPECT_STREQ(b.GetAt(0).Text(), "SelectItem Arm") << "a deep copy";
  EXPECT_EQ(b.GetCount(), 2u);
  b = b;
  EXPECT_EQ(b.GetCount(), 2u);
  EXPECT_STREQ(b.GetAt(1).Text(), "ItemActive");
}

TEST(CArray, GrowthCopyAndDefaultZero) {
  CArray<uint32_t> a;
  for (uint32_t i = 0; i < 33; ++i)
    a.Add(i);
  EXPECT_EQ(a.GetCapacity(), 64u);
  EXPECT_EQ(a.GetAt(33), 0u) << "a read at the count gives 0";
  CArray<uint32_t> b;
  b = a;
  EXPECT_EQ(b.GetCount(), 33u);
  // Copying does not follow the growth steps of Add, which gave the source 64 slots for the same
  // 33 elements.
  EXPECT_EQ(b.GetCapacity(), 33u) << "the block grows to exactly the source's count";
  b = b;
  EXPECT_EQ(b.GetCount(), 33u);
  EXPECT_EQ(b.GetAt(32), 32u);
  CArray<uint32_t> empty;
  b = empty;
  EXPECT_EQ(b.GetCapacity(), 0u) << "an empty source frees the block";
  a.SetSize(3);
  EXPECT_EQ(a.GetCapacity(), 64u);
  // Shrinking to 3 kept the block, but size 0 frees it, unlike RemoveAll of the pointer array.
  a.SetSize(0);
  EXPECT_EQ(a.GetCapacity(), 0u);
}

TEST(CArray, CompareUIntDescendingSortsLargestFirst) {
  CArray<uint32_t> a;
  for (uint32_t v : {3u, 10u, 0u, 7u})
    a.Add(v);
  // The comparator has the signature qsort expects, and sorting works directly on the array's own
  // block.
  std::qsort(a.GetData(), a.GetCount(), sizeof(uint32_t), lw::CompareUIntDescending);
  EXPECT_EQ(a.GetAt(0), 10u);
  EXPECT_EQ(a.GetAt(1), 7u);
  EXPECT_EQ(a.GetAt(2), 3u);
  EXPECT_EQ(a.GetAt(3), 0u);
}

} // namespace
