// The readers inside the settlement plan load (settlement_plan_db.cpp): a
// plan body, inline or from its plan file (settlement_plan_file.cpp), a group
// block, and a plan's borders (settlement_plan_borders.cpp). Each reports
// its first error through the data-file error path and answers false.
// Main thread only.
#pragma once

#include <string>
#include <vector>

struct PLAN_BORDERS;
struct PLAN_NAME_REGISTRY;
class SCRIPT_READER;
class SETTLEMENT_PLAN;
class SETTLEMENT_PLAN_ELEMENT;
class SETTLEMENT_PLAN_GROUP;
class HASHED_STRING;

// The plan standing on the word after its name (or after "plan"): a plan
// file named by that word, or a block on the lines that follow. kind and
// name (null for none) are stored; slots only where slots_allowed.
bool read_settlement_plan(SCRIPT_READER& reader, SETTLEMENT_PLAN& plan, const PLAN_NAME_REGISTRY& registry,
                          const char* kind, const char* name, bool slots_allowed);
// A group block: "{" (unless brace_read), an optional floor line,
// placement lines, "}".
bool read_plan_group(SCRIPT_READER& reader, SETTLEMENT_PLAN_GROUP& group, const PLAN_NAME_REGISTRY& registry,
                     bool brace_read);
// A model, ambient group, culture group or climate group of the name, in
// that order; null when none is stored under it.
const SETTLEMENT_PLAN_ELEMENT* find_group_item(const PLAN_NAME_REGISTRY& registry, const HASHED_STRING& name);
// "Unable to find ambient id or building battle description: " and name.
void report_group_item_missing(SCRIPT_READER& reader, const char* name);
// The borders line and its wall-feature block; limits_required for plans
// with a street plan.
bool read_plan_borders(SCRIPT_READER& reader, PLAN_BORDERS& borders, bool limits_required);
// The word or field at the cursor is the name of a culture of the culture
// table, matched without regard to case and ended by a tab, a comma or the
// line's end; its index, or -1.
int32_t plan_culture_at(const SCRIPT_READER& reader);
// A file below one of the fixed plan folders exists; else "File %s%s does
// not exist" (folder, name) and false.
bool plan_file_exists(SCRIPT_READER& reader, const char* folder, const char* name);
// Stored angle of a file's degrees: minus degrees times 0.017453292, in
// single precision.
float plan_angle(float degrees);
