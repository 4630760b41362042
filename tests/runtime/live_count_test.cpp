// The count of a library's live objects (what DllCanUnloadNow reads) stays
// exact whichever thread makes an object and whichever frees it, also when
// the thread that made it has ended, and when many threads make and free
// objects at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Meta.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace {

using namespace xmlbind;

std::atomic<int32_t> g_live{0};

std::shared_ptr<ClassFactoryBase> NoFactory() { return nullptr; }

const LibraryMeta kCounted = {"Counted", "", nullptr, 0, nullptr, 0, nullptr, 1, 0, nullptr, 0, &NoFactory, &g_live};
const ClassMeta kPlainMeta{&kCounted, 1, "Plain", "Plain", "", nullptr, 0, nullptr, 0, nullptr};
const CollectionMeta kPlainListMeta{&kCounted, 2, "PlainCol", &kPlainMeta, nullptr};

// An element class without members.
class Plain final : public ElementObject {
 public:
  Plain() : ElementObject(kPlainMeta, nullptr) {}
  ClassDescription& ClassInfo() const override {
    static ClassDescription description;
    return description;
  }
};

std::vector<std::shared_ptr<XmlObjectBase>> Make(int n) {
  std::vector<std::shared_ptr<XmlObjectBase>> objects;
  for (int i = 0; i < n; ++i) {
    objects.push_back(std::make_shared<Plain>());
    objects.push_back(std::make_shared<Collection<Plain>>(kPlainListMeta));
  }
  return objects;
}

TEST(LiveObjects, CountedWhicheverThreadMakesOrFreesThem) {
  ASSERT_EQ(g_live.load(), 0);
  // Made on a thread that ends before they are freed.
  std::vector<std::shared_ptr<XmlObjectBase>> kept;
  std::thread([&] { kept = Make(100); }).join();
  EXPECT_GT(g_live.load(), 0);
  kept.resize(50);
  EXPECT_GT(g_live.load(), 0);
  kept.clear();
  EXPECT_EQ(g_live.load(), 0);

  // Made here, freed on another thread.
  kept = Make(100);
  EXPECT_GT(g_live.load(), 0);
  std::thread([&] { kept.clear(); }).join();
  EXPECT_EQ(g_live.load(), 0);

  // Many threads making, handing over and freeing at once.
  std::vector<std::shared_ptr<XmlObjectBase>> handed[8];
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        auto mine = Make(20);
        mine.resize(10);
      }
      handed[t] = Make(10);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_GT(g_live.load(), 0);
  threads.clear();
  for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { handed[(t + 1) % 8].clear(); });
  for (auto& th : threads) th.join();
  EXPECT_EQ(g_live.load(), 0);
}

}  // namespace
