# Type list reader: id/path and byte round trips over whatever the reader accepts.
varnel_add_fuzz(typelist
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/typelist.cpp
          ${CMAKE_SOURCE_DIR}/tests/devtag/support/TypeListGen.cpp
  LIBS devtag_run
  LABELS devtag)
target_include_directories(typelist PRIVATE ${CMAKE_SOURCE_DIR}/tests/devtag)

# Writes the seed corpus (fuzz/corpus/typelist/): typelist_seeds <folder>.
add_executable(typelist_seeds EXCLUDE_FROM_ALL
  ${CMAKE_CURRENT_SOURCE_DIR}/typelist_seeds.cpp
  ${CMAKE_SOURCE_DIR}/tests/devtag/support/TypeListGen.cpp)
target_link_libraries(typelist_seeds PRIVATE devtag_run)
target_include_directories(typelist_seeds PRIVATE ${CMAKE_SOURCE_DIR}/tests/devtag)
