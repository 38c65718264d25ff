# Tag address store, run form: DeviceTagAddress::deserializeRun (the panel's
# reader of the blob's section 0xFFFF), round trips and look-ups.
set(store_fuzz_tests ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag)
if(TARGET devtag_run)
  varnel_add_fuzz(store_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_run.cpp LIBS devtag_run LABELS devtag)
endif()

# Writes the seed corpora of store_run, store_set, addrmap and nodetext:
#   store_seeds <fuzz/corpus folder>
if(TARGET devtag_cfg)
  add_executable(store_seeds EXCLUDE_FROM_ALL
    ${CMAKE_CURRENT_LIST_DIR}/store_seeds.cpp
    ${store_fuzz_tests}/support/TypeListGen.cpp)
  target_link_libraries(store_seeds PRIVATE devtag_cfg)
  target_include_directories(store_seeds PRIVATE ${store_fuzz_tests})
endif()
