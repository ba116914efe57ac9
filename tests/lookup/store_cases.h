// The store cases, run once per almanac file format (see store_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace mirvel::testing {

class StoreCases : public ::testing::TestWithParam<FixtureFormat> {};

}  // namespace mirvel::testing
