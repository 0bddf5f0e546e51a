/*
 * Keeps the process-wide list of draw sources in order of registration; adding one twice leaves
 * one entry, and a source that is destroyed takes itself off the list.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<DrawSource*>& sources() {
  // Made on first use, so a source registered during static initialisation finds it ready.
  static std::vector<DrawSource*> list;
  return list;
}

}  // namespace

DrawSource::~DrawSource() { remove(this); }

void DrawSource::add(DrawSource* source) {
  auto& list = sources();
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void DrawSource::remove(DrawSource* source) { std::erase(sources(), source); }

const std::vector<DrawSource*>& DrawSource::all() { return sources(); }

}  // namespace engine
