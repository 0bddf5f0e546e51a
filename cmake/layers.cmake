# Each layer is an object library (static registrations must survive linking) that sees only its own
# headers and those of the layers it names. Headers are reached as "layer/file.h" through a folder of
# links made per layer, so an include that points down the list fails to build.
set(VUSK_LAYER_LINKS ${CMAKE_BINARY_DIR}/layers)

set_property(GLOBAL PROPERTY VUSK_LAYERS "")

# vusk_layer(NAME DIR folder [FOLDERS f...] SOURCES ... [DEPENDS layer...] [LIBRARIES lib...])
function(vusk_layer name)
  cmake_parse_arguments(L "" "DIR" "FOLDERS;SOURCES;DEPENDS;LIBRARIES" ${ARGN})
  if(L_SOURCES)
    add_library(${name} OBJECT ${L_SOURCES})
    set(scope PUBLIC)
    vusk_batch_sources(${name})
  else()
    add_library(${name} INTERFACE)  # a layer that has no code yet
    set(scope INTERFACE)
  endif()
  set(links ${VUSK_LAYER_LINKS}/${name})
  file(MAKE_DIRECTORY ${links})
  if(NOT L_FOLDERS)
    set(L_FOLDERS ${L_DIR})
  endif()
  foreach(folder IN LISTS L_FOLDERS)
    get_filename_component(parent ${links}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${links}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${links}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${name} ${scope} ${links})
  target_link_libraries(${name} ${scope} ${L_DEPENDS} ${L_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY VUSK_LAYERS ${name})
endfunction()

# Links every layer's objects into an executable.
function(vusk_link_layers target)
  get_property(layers GLOBAL PROPERTY VUSK_LAYERS)
  foreach(layer IN LISTS layers)
    target_link_libraries(${target} PRIVATE ${layer})  # a direct link takes the objects
  endforeach()
endfunction()
