// The character factory: every campaign character and character record is
// made here, so that a new character always gets the model, default action,
// movement points, names and pictures its type and faction call for.
//
// Characters are allocated with the tracked allocator (HF_NEW); the caller
// owns them (HF_DELETE). Records are taken from the faction (faction.h),
// which owns them. The creators that need the type's entry for the faction
// answer null, without a message, when the type has none for it or when the
// faction is not set up; a type name that matches no type answers null too.
//
// Draws from the campaign generator, in order: a recruit's age (16..32)
// before anything else; a new record's value 0 or 2 as next_in_range(0, 1)
// times 2; picture draws of character_portraits.h.
// Main thread only.
#pragma once

#include <cstdint>

class CHARACTER;
class CHARACTER_RECORD;
class FACTION;
class MAP_GENERAL;
class HASHED_STRING;

// origin_faction 21: the faction itself. custom_folder may be null.
CHARACTER* create_character_of_type(int32_t type, int32_t faction, int32_t age, const char* forename,
                                    const char* surname, int32_t origin_faction, const char* custom_folder);
CHARACTER* create_character_by_type_id(const HASHED_STRING& type_name, int32_t faction, int32_t age,
                                       const char* forename, const char* surname, int32_t origin_faction,
                                       const char* custom_folder);
// Names from the names database (forename kind 0, surname kind 2) of the origin.
CHARACTER* create_character(const HASHED_STRING& type_name, int32_t faction, int32_t origin_faction, int32_t age,
                             int32_t forename_index, int32_t surname_index);
// A character a description script names: type text ("named character",
// "spy", ...), its faction, age, forename and surname texts (blanks read as
// '_'), sub-faction (21 none; its lists give the names) and portrait folder
// (null or empty none). Both names must be in the names database's lists
// (forename by gender, an empty surname stands for none) and are taken out
// of the draws; null otherwise, or for a type text or faction without entry.
CHARACTER* create_character(const char* type_text, FACTION& faction, int32_t age, const char* forename,
                             const char* surname, int32_t sub_faction, const char* portrait);
// An agent trained by a settlement: age 16..32 drawn first, then names.
CHARACTER* create_recruited_character(int32_t type, int32_t faction, int32_t origin_faction);
// The character of a saved record (null entry when the type has none).
CHARACTER* create_character_for_record(CHARACTER_RECORD* record, int32_t type);
// The named character of a record's faction; null without that entry.
CHARACTER* create_named_character_for_record(CHARACTER_RECORD* record);
// Origin: the faction itself, or for the rebels the named character's own.
void update_character_pictures(CHARACTER& character);
void make_named_character(CHARACTER& character);
void refresh_type_entry(CHARACTER& character);
// The type of other, or without one admiral for a fleet and general otherwise.
void change_character_type(CHARACTER& character, const CHARACTER* other);
// The strategy map's general for the local player's faction: a new record
// and a MAP_GENERAL of the general type, handed to the faction; the strategy
// map gives it its army. Null when the faction is not set up.
MAP_GENERAL* create_map_general(int32_t faction);
// A record of the faction, owned by it. Names are positions in the
// faction's lists (forename: characters for a male, women for a female; -1
// none, an empty name); birth year = campaign year - age; flags alive, male,
// has-led, child (male under 16, female under 12).
CHARACTER_RECORD* create_character_record(FACTION& faction, int32_t forename_index, int32_t surname_index,
                                          int32_t age, bool male, bool alive, bool has_led);

// The records the family offers make
// A suitor for bride: his age is hers plus a draw of -10 to 30, kept within
// 16 to 75; then a name of the faction is drawn; a living grown man of the
// family tree. A candidate for adoption: aged 20 to 30, a drawn name, a
// living grown man of the family tree. Both owned by the faction.
CHARACTER_RECORD* create_suitor_record(FACTION& faction, const CHARACTER_RECORD& bride);
CHARACTER_RECORD* create_candidate_record(FACTION& faction);
