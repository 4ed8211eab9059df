/*
 * These tests cover the integer and real number lists, the string list that owns objects, and the
 * naming of enum values. A number list keeps either insertion order or sorted order, chosen with
 * SetSorted or Sort. A sorted list places each added value by its order, and Add returns the index
 * where it went.
 */
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/NumberLists.h"
#include "common/StringLists.h"

using namespace quillon;

TEST(TIntegerList, SortedInsertionAndBisection)
{
    TIntegerList list;
    list.SetSorted(true);
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(1), 0);
    // Traced: 5 goes to 0, then 1 goes in front of it at 0, then 3 lands between them at 1.
    EXPECT_EQ(list.Add(3), 1);
    EXPECT_EQ(list.values(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(list.IndexOf(4), -1);
    EXPECT_EQ(list.IndexOf(0), -1);
    EXPECT_EQ(list.IndexOf(6), -1);
    EXPECT_EQ(list.IndexOf(5), 2);
    EXPECT_EQ(list.IndexOf(1), 0);

    TIntegerList same;
    same.SetSorted(true);
    for (int i = 0; i < 3; ++i) same.Add(3);
    // Among equal entries, IndexOf returns the first.
    EXPECT_EQ(same.IndexOf(3), 0);

    // A single equal entry: the new value goes in front of it.
    TIntegerList one;
    one.SetSorted(true);
    one.Add(2);
    // An equal value goes in front of the existing one, at index 0.
    EXPECT_EQ(one.Add(2), 0);
}

TEST(TIntegerList, UnsortedKeepsOrderAndIndexChecks)
{
    TIntegerList list;
    list.Add(4);
    list.Add(2);
    list.Add(2);
    // An unsorted list returns the first match, index 1, not the later duplicate.
    EXPECT_EQ(list.IndexOf(2), 1);
    list.SetSorted(false);
    EXPECT_EQ(list.values(), (std::vector<int>{4, 2, 2}));
    list.Delete(0);
    EXPECT_EQ(list.values(), (std::vector<int>{2, 2}));
    // Index 2 is one past the end of a two-item list; both it and -1 raise EListError.
    EXPECT_THROW(list.IntegerValues(2), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    list.Sort();
    EXPECT_TRUE(list.Sorted());
}

TEST(TRealList, IndexOfClosest)
{
    TRealList sorted;
    sorted.Sort();
    // Sort on an empty list marks it sorted, and IndexOfClosest on an empty list gives -1.
    EXPECT_EQ(sorted.IndexOfClosest(1.0), -1);
    for (double v : {4.0, 1.0, 2.0}) sorted.Add(v);
    EXPECT_EQ(sorted.values(), (std::vector<double>{1.0, 2.0, 4.0}));
    struct Case {
        double value;
        int expected;
    } cases[] = {{2.9, 1}, {3.0, 2}, {10, 2}, {-5, 0}, {2.0, 1}, {1.0, 0}, {1.4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sorted.IndexOfClosest(c.value), c.expected);
    }

    TRealList unsorted;
    for (double v : {4.0, 1.0, 2.0}) unsorted.Add(v);
    // Unsorted {4, 1, 2}: 3.0 is 1 from both 4 and 2, and gives index 0, the first of them. 1.2
    // gives index 1, the value 1.
    EXPECT_EQ(unsorted.IndexOfClosest(3.0), 0);
    EXPECT_EQ(unsorted.IndexOfClosest(1.2), 1);
    EXPECT_DOUBLE_EQ(unsorted.First(), 4.0);
    EXPECT_DOUBLE_EQ(unsorted.Last(), 2.0);

    // Clear empties the list but keeps it sorted: new values go to their place.
    sorted.Clear();
    EXPECT_TRUE(sorted.Sorted());
    for (double v : {3.0, -1.0}) sorted.Add(v);
    EXPECT_EQ(sorted.values(), (std::vector<double>{-1.0, 3.0}));
}

TEST(TObjectStringList, OwnsItsObjects)
{
    struct Counted {
        explicit Counted(int& n) : count(n) { ++count; }
        ~Counted() { --count; }
        int& count;
    };
    int alive = 0;
    {
        TObjectStringList<Counted> list;
        // The list takes ownership of each object through its unique_ptr.
        list.Add("a", std::make_unique<Counted>(alive));
        list.Add("b", std::make_unique<Counted>(alive));
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(list.IndexOf("b"), 1);
        list.Clear();
        // Clear destroys the owned objects along with their strings.
        EXPECT_EQ(alive, 0);
        list.Add("c", std::make_unique<Counted>(alive));
    }
    // The list's destructor destroys "c", the one object still held.
    EXPECT_EQ(alive, 0);
}

TEST(EnumValueName, NamesOrFallsBack)
{
    TEnumInfo penStyles{"TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot"}};
    EXPECT_EQ(EnumValueName(1, penStyles), "psDash");
    // Values outside the name table, on either side, fall back to the type name with the number in
    // parentheses.
    EXPECT_EQ(EnumValueName(7, penStyles), "TPenStyle(7)");
    EXPECT_EQ(EnumValueName(-1, penStyles), "TPenStyle(-1)");
}
