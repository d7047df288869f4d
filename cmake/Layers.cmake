# The product is one library per folder, and each library sees only its own folder and the
# folders below it. Its sources are compiled against a folder of links to exactly those headers
# (not against the source tree), so an include that points up fails to compile, and the libraries
# link only downward.

set(KD_LAYERS_ROOT ${CMAKE_BINARY_DIR}/layers)

# kd_layer(target folder [folder below]...): the include root of target's own sources.
function(kd_layer target)
  set(root ${KD_LAYERS_ROOT}/${target})
  file(REMOVE_RECURSE ${root})
  foreach(dir IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    file(MAKE_DIRECTORY ${root}/${dir})
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${dir}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# kd_library(target folder [library below]...): the folder's sources as a static library that
# links the libraries below it and sees their folders. A program's main.cpp is not the library's.
function(kd_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  set_property(TARGET ${target} PROPERTY KD_FOLDERS ${folder})
  set(folders ${folder})
  foreach(below IN LISTS ARGN)
    target_link_libraries(${target} PUBLIC ${below})
    get_property(belowFolders TARGET ${below} PROPERTY KD_FOLDERS)
    list(APPEND folders ${belowFolders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(TARGET ${target} PROPERTY KD_FOLDERS ${folders})
  kd_layer(${target} ${folders})
endfunction()
