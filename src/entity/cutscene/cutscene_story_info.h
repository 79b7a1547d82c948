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
    type.Constructor(+[] { return CUTSCENE_STORY_INFO{}; });
    type.Saved("_TLPropertyName", &CUTSCENE_STORY_INFO::_TLPropertyName);
    type.Saved("_CfgID", &CUTSCENE_STORY_INFO::_CfgID);
    type.Saved("_ExtData", &CUTSCENE_STORY_INFO::_ExtData);
  }
};

}  // namespace ormo::entity
