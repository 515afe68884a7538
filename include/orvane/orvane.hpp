// The whole public interface of orvane in one header, layer by layer. The {fmt} formatter is apart,
// in <orvane/fmt.hpp>, since it needs {fmt}.
#pragma once

#include "orvane/core/command_line.hpp"
#include "orvane/core/exceptions.hpp"
#include "orvane/core/finalization.hpp"
#include "orvane/frame/faults.hpp"
#include "orvane/frame/report.hpp"
#include "orvane/frame/startup.hpp"
#include "orvane/names/characters.hpp"
#include "orvane/names/declared_enumeration.hpp"
#include "orvane/names/enumeration_index.hpp"
#include "orvane/names/images.hpp"
#include "orvane/names/values.hpp"
#include "orvane/sets/discrete_set.hpp"
#include "orvane/textio/channel.hpp"
#include "orvane/textio/enumeration_aux.hpp"
#include "orvane/textio/enumeration_io.hpp"
#include "orvane/textio/generic_aux.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/named_files.hpp"
#include "orvane/textio/output.hpp"
#include "orvane/textio/owned_file.hpp"
