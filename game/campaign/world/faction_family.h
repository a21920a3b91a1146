// FACTION_FAMILY: a faction's side of its ruling family, the records of
// character_records that carry the family-tree flag. It holds the marriage
// and adoption offers the game puts to a human player's family, makes the
// periodic offers and answers the family measures the offers, adoptions
// after a victory and the coming of age ask for. The leader and heir, their
// succession and the removal of characters are FACTION operations
// (faction.h, family block; code in faction_family.cpp).
//
// FACTION_FAMILY fields, in order:
//   faction         the owning faction (not owned)
//   marriage_offer  the pending MARRIAGE_OFFER (owned), null none
//   adoption_offer  the pending ADOPTION_OFFER (owned), null none
//
// FAMILY_OFFER: one offer waiting for the player's answer. Five operations
// in this order: accept, decline, two queries that answer 0, destroy (the
// offer deletes itself; its owner clears its link first).
// MARRIAGE_OFFER fields, in order:
//   answered, accepted  1 once answered / accepted
//   suitor          the record made for the offer (owned by the faction)
//   daughter        the family's woman he would marry
// ADOPTION_OFFER fields, in order:
//   answered, accepted  as above
//   candidate       the record made for the offer (owned by the faction)
//   adopter         the family member who would adopt him
//   character       a victorious general offered for adoption, null for the
//                   periodic offer
//
// Measures (all over the faction's records and characters, in list order):
//   eligible count  living family members: a grown man whose character is a
//                   named character, a boy from 14, an unmarried woman from 12
//   family ratio    eligible count / (0.75 x settlements + 1.0)
//   offer location  the settlement the member's character is inside; else the
//                   faction's settlement or fort on its tile; else (no
//                   character, or another faction's member) the capital. It
//                   qualifies when it exists, is not besieged and can take a
//                   new character.
// Every draw comes from the world's campaign generator. Main thread only.
#pragma once

#include <cstdint>

class CHARACTER;
class CHARACTER_RECORD;
class FACTION;
class GARRISON_OBJECT;
class INPUT_STREAM;
class OUTPUT_FILE;

// Children a person may have before the offers pass him over.
constexpr int32_t FAMILY_CHILD_LIMIT = 4;
// Ages of the family measures and offers.
constexpr int32_t FAMILY_MAN_AGE = 16;
constexpr int32_t FAMILY_BOY_ELIGIBLE_AGE = 14;
constexpr int32_t FAMILY_WOMAN_AGE = 12;
constexpr int32_t FAMILY_BRIDE_AGE_MAXIMUM = 50;
// Family ratios: below the first an adoption is always wanted, below the
// second on a percentage roll under FAMILY_ADOPTION_CHANCE.
constexpr float FAMILY_RATIO_LOW = 0.6f;
constexpr float FAMILY_RATIO_HIGH = 0.8f;
constexpr int32_t FAMILY_ADOPTION_CHANCE = 20;
// The death type of a candidate who never came to be (not a real death).
constexpr int32_t DEATH_TYPE_OFFER_LAPSED = 9;

class FAMILY_OFFER {
 public:
  FAMILY_OFFER() = default;
  FAMILY_OFFER(const FAMILY_OFFER&) = delete;
  FAMILY_OFFER& operator=(const FAMILY_OFFER&) = delete;
  virtual ~FAMILY_OFFER() = default;
  // The player's answer; the offer destroys itself and its family's link.
  virtual void accept() = 0;
  virtual void decline() = 0;
  virtual int32_t query_a() const { return 0; }
  virtual int32_t query_b() const { return 0; }
  virtual void destroy() { delete this; }

  uint8_t answered = 0;
  uint8_t accepted = 0;
};

class MARRIAGE_OFFER : public FAMILY_OFFER {
 public:
  MARRIAGE_OFFER(FACTION& owner, CHARACTER_RECORD* suitor_record, CHARACTER_RECORD* daughter_record)
      : suitor(suitor_record), daughter(daughter_record), faction(&owner) {}
  // Accepted: a living suitor marries the daughter (the marriage message when
  // he is on the map); a dead one raises the lapsed-offer message.
  void accept() override;
  // Declined: the suitor record is destroyed.
  void decline() override;

  CHARACTER_RECORD* suitor = nullptr;
  CHARACTER_RECORD* daughter = nullptr;

 private:
  FACTION* faction;
};

class ADOPTION_OFFER : public FAMILY_OFFER {
 public:
  ADOPTION_OFFER(FACTION& owner, CHARACTER_RECORD* candidate_record, CHARACTER_RECORD* adopter_record,
                 CHARACTER* general)
      : candidate(candidate_record), adopter(adopter_record), character(general), faction(&owner) {}
  void accept() override;
  // Declined: a candidate without a character is destroyed.
  void decline() override;

  CHARACTER_RECORD* candidate = nullptr;
  CHARACTER_RECORD* adopter = nullptr;
  CHARACTER* character = nullptr;

 private:
  FACTION* faction;
};

class FACTION_FAMILY {
 public:
  explicit FACTION_FAMILY(FACTION* owner) : faction(owner) {}
  FACTION_FAMILY(const FACTION_FAMILY&) = delete;
  FACTION_FAMILY& operator=(const FACTION_FAMILY&) = delete;
  // Pending offers are dropped without an answer.
  ~FACTION_FAMILY();

  // The periodic offers of a human player's faction at cycle start: a
  // marriage on a roll of 0 of next_up_to(3) while none is pending, then an
  // adoption by the family ratio while neither is pending (the percentage
  // roll only between the two ratios).
  void consider_offers();
  // Raises the pending offers' messages again (the local player's turn start).
  void announce_pending_offers();

  // The first named family member on the map who is alive, male, at least
  // 16, with fewer than 4 children and older than record; age_difference
  // gets his age minus record's. Null when none.
  CHARACTER_RECORD* find_father_for(const CHARACTER_RECORD& record, int32_t* age_difference) const;
  // The first record alive, female, unmarried and aged 12 to 50.
  CHARACTER_RECORD* find_bride() const;
  // Three passes: named men on the map younger than record, the same without
  // the age test, then every family man of the records.
  CHARACTER_RECORD* find_adopter(const CHARACTER_RECORD& record) const;
  // A named family man on the map older than the general, while no adoption
  // is pending, the general's record may be adopted and the ratio is below
  // 0.8; null otherwise.
  CHARACTER_RECORD* find_adopter_for_victor(const CHARACTER& general) const;
  CHARACTER_RECORD* find_young_father(bool need_place, bool need_older, const CHARACTER_RECORD* record) const;
  // Adopted by find_adopter, or else married to the first bride whose offer
  // location qualifies; can_bring_into_family: whether either exists.
  void bring_into_family(CHARACTER& character);
  bool can_bring_into_family(const CHARACTER& character) const;

  int32_t eligible_count() const;
  float family_ratio() const;
  int32_t free_child_places() const;
  int32_t total_free_child_places() const;
  bool any_marriageable_daughter() const;

  // The settlement or fort a member's offers are placed at; null when none.
  GARRISON_OBJECT* offer_location(const CHARACTER_RECORD& member) const;
  bool offer_location_qualifies(const CHARACTER_RECORD& member) const;

  FACTION* faction;
  MARRIAGE_OFFER* marriage_offer = nullptr;
  ADOPTION_OFFER* adoption_offer = nullptr;

  // Saved record, inside the faction's (faction_save.cpp): marker; the
  // owning faction's save id; the marriage offer as the word 1, the
  // suitor's and the daughter's record ids, or the word 0 alone; the
  // adoption offer as the word 2, the candidate's and the adopter's record
  // ids and the general's character id (0 none), or the word 0 alone.
  // read (saved_version: the faction record's) first drops pending offers;
  // saves before 11 have no general (6 to 10 a byte in its place: nonzero
  // drops the offer). The ids wait in saved_links for resolve_pointers.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream, int32_t saved_version);
  void resolve_pointers();
  // Pending offers deleted without an answer.
  void drop_offers();
  struct SAVED_LINKS {
    uint32_t faction = 0;
    uint32_t suitor = 0, daughter = 0;
    uint32_t candidate = 0, adopter = 0, character = 0;
  } saved_links;

 private:
  CHARACTER_RECORD* find_placed_bride() const;
};
