/*
 * Packs assets into bundle bytes and gives tests control over when background work happens. Engine
 * jobs land in a queue: run_jobs() plays the worker and frame() the main-thread update, so a test
 * decides which comes first. The background runner and the open bundles outlive a single test, so
 * the fixture resets both when it goes.
 */
#pragma once
// Shared by the bundle tests: bundles built in memory, and a frame loop whose background work the
// test runs by hand.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../engine_core/support.h"
#include "engine/assets/asset_bundle.h"

namespace bundle_test {

using engine::AssetBundle;
using reflect::Ref;

/// A 2x2 picture: green bottom-left, blue top-right.
inline const base::Bytes kPng = {0x89, 0x50, 0x4e, 0x47, 0xd,  0xa,  0x1a, 0xa,  0x0,  0x0,  0x0,  0xd,  0x49,
                                 0x48, 0x44, 0x52, 0x0,  0x0,  0x0,  0x2,  0x0,  0x0,  0x0,  0x2,  0x8,  0x6,
                                 0x0,  0x0,  0x0,  0x72, 0xb6, 0xd,  0x24, 0x0,  0x0,  0x0,  0x13, 0x49, 0x44,
                                 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x0,  0x42, 0x60, 0xea, 0x3f,
                                 0x10, 0x34, 0x0,  0x0,  0x49, 0x49, 0x9,  0x78, 0xce, 0x28, 0x96, 0x3d, 0x0,
                                 0x0,  0x0,  0x0,  0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

inline base::Bytes bytes_of(std::string_view text) { return base::Bytes(text.begin(), text.end()); }

struct Asset {
  std::string path;
  base::Bytes bytes;
  std::vector<std::string> dependencies = {};  ///< as the packer records them
};

// The kind is worked out from the path, and a path given twice keeps only the later asset.
inline base::Bytes bundle(const std::string& name, std::vector<Asset> assets) {
  engine::bundle_format::Contents contents{name, {}};
  for (auto& a : assets)
    contents.assets[a.path] = {engine::bundle_format::kind_for_path(a.path), a.dependencies,
                               std::move(a.bytes)};
  return engine::bundle_format::encode(contents);
}

struct Bundles : ::testing::Test {
  core_test::LogCapture log;
  core_test::Frames frames;
  // Takes the address of the clock in frames, which must therefore be declared first.
  engine::StepRunner runner{{}, &frames.time};
  std::deque<std::function<void()>> jobs;  // the background, run by hand

  Bundles() {
    engine::set_background_runner([this](std::function<void()> job) { jobs.push_back(std::move(job)); });
  }
  ~Bundles() override {
    // The installed function captures this fixture, so it must be replaced before the queue is
    // destroyed.
    engine::set_background_runner({});
    // A bundle left open would keep its name taken in the next test.
    for (auto& b : AssetBundle::GetAllLoadedAssetBundles()) b->Unload(true);
  }
  void frame() { frames.run({&runner}); }
  void run_jobs() {
    while (!jobs.empty()) {
      // The job leaves the queue before it runs, so it may queue more, which this loop then runs
      // too.
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
  }
};

}  // namespace bundle_test
