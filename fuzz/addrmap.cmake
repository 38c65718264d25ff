# Address map reader: TagAddrMap::deserialize.
if(TARGET devtag_run)
  varnel_add_fuzz(addrmap SOURCES ${CMAKE_CURRENT_LIST_DIR}/addrmap.cpp LIBS devtag_run LABELS devtag)
endif()
