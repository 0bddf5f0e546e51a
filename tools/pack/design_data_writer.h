#pragma once
// Writes the binary design-data file from its JSON source (see docs/content.md).
#include <string>

#include "base/bytes.h"
#include "base/json.h"

namespace pack {

/// Throws base::Failure (Argument) naming the table and row of a source it cannot write.
base::Bytes write_design_data(const base::Json& source);

}  // namespace pack
