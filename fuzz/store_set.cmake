# Tag address store, set form with compressed node texts (plug-in
# configuration): DeviceTagAddress::deserializeSet, round trips and look-ups.
if(TARGET devtag_cfg)
  varnel_add_fuzz(store_set SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_set.cpp LIBS devtag_cfg LABELS devtag)
endif()
