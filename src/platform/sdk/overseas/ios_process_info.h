#pragma once
// What the iOS side reports of the process; it reports nothing in this edition.
struct IOSProcessInfo {
  using IsReflectedValue = void;
};
