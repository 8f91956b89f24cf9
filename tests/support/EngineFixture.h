// An engine with its own recording user interface and remark, for the regression tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "regression/Engine.h"
#include "tests/support/RecordingUserInterface.h"

namespace sn::test {

// twoThreadSpecimens: from how many specimens the fits share their work with a second thread.
struct EngineFixture {
  explicit EngineFixture(std::int32_t twoThreadSpecimens = kTwoThreadSpecimens)
      : eng{ui, remark, twoThreadSpecimens} {}
  RecordingUserInterface ui;
  std::string remark;
  Engine eng;
};

// A 1-based sequence from its entries.
inline Seq Ones(std::initializer_list<double> values) {
  Seq s{0.0};
  s.insert(s.end(), values);
  return s;
}

}  // namespace sn::test
