// One story entry that a cutscene template carries for the scripts: the timeline property it belongs to,
// a configuration id and extra data. A plain record.
#pragma once

#include <string>

namespace ormo::entity {

struct CUTSCENE_STORY_INFO {
  std::string _TLPropertyName;
  std::string _CfgID;
  std::string _ExtData;

  static void Describe(auto& type) {
    type.Named("CUTSCENE_STORY_INFO");
    type.Constructor(
        +[] { return CUTSCENE_STORY_INFO{}; }, engine::Says("", "an empty story record"));
    type.Saved("_TLPropertyName", &CUTSCENE_STORY_INFO::_TLPropertyName,
               engine::Says("the timeline property the record is for"));
    type.Saved("_CfgID", &CUTSCENE_STORY_INFO::_CfgID, engine::Says("the story's configuration id"));
    type.Saved("_ExtData", &CUTSCENE_STORY_INFO::_ExtData, engine::Says("extra text for the scripts"));
  }
};

}  // namespace ormo::entity
