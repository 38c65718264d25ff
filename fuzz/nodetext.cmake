# Node-text readers: TreeNodeMessage::deserialize, and decompressBuffer with
# the expected length as the store reads section 5 (plug-in configuration).
if(TARGET devtag_cfg)
  varnel_add_fuzz(nodetext SOURCES ${CMAKE_CURRENT_LIST_DIR}/nodetext.cpp LIBS devtag_cfg LABELS devtag)
endif()
