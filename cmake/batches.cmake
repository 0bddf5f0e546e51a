# A release build compiles each layer's files in batches: most of a small file's time goes into
# reading the headers it shares with its neighbours, and a batch reads them once.
option(VUSK_UNITY "Compile the layers in batches of files" OFF)
set(VUSK_UNITY_BATCH 4 CACHE STRING "Files per batch when VUSK_UNITY is on")

# Files whose own code takes most of their time (many registrations, coroutines and promise chains)
# gain little from a batch and would make a change to any of its neighbours slow; they stay alone.
set(VUSK_COMPILED_ALONE
  engine/animation/registration.cpp
  engine/assets/asset_bundle.cpp
  engine/assets/asset_bundle_manifest.cpp
  engine/assets/bundle_format.cpp
  engine/canvas/dropdown.cpp
  engine/canvas/dropdown_registration.cpp
  engine/canvas/graphic_registration.cpp
  engine/canvas/image_registration.cpp
  engine/canvas/input_field_registration.cpp
  engine/canvas/layout_registration.cpp
  engine/canvas/registration.cpp
  engine/canvas/scroll_rect.cpp
  engine/canvas/selectable_registration.cpp
  engine/canvas/slider.cpp
  engine/particles/curve_registration.cpp
  engine/particles/registration.cpp
  engine/render/gltf_loader.cpp
  engine/render/tiny_gltf_impl.cpp
  engine/scene/maths.cpp
  engine/scene/template_loader.cpp
  engine/storage/preferences.cpp
  engine/tween/registration.cpp
  engine/tween/tweens_registration.cpp
  fx/c_effect_mgr.cpp
  fx/c_effect_mgr_place.cpp
  fx/c_effect_mgr_ui.cpp
  fx/c_effect_mgr_ui_paths.cpp
  fx/cards/card_effect_manager.cpp
  fx/cards/card_effect_manager_helpers.cpp
  fx/placed/c_ui_fx.cpp
  host/app/app_client_report.cpp
  host/launcher/game_launcher.cpp
  host/launcher/launcher.cpp
  host/lua/lua_notify_handler.cpp
  host/preferences/local_data.cpp
  host/scene/core_scene.cpp
  host/utilities/extensions_web.cpp
  host/utilities/utilities.cpp
  launch/loading_mgr.cpp
  launch/patch/patch_format.cpp
  launch/patch_mgr.cpp
  net/http_helper.cpp
  net/ip_country_service_mgr.cpp
  net/rpc/rpc_connection.cpp
  platform/amazon_s3_manager.cpp
  platform/sdk/sdk_v3d.cpp
  platform/sdk/sdk_v3d_callback_message.cpp
  resource/atlas_cache_manager.cpp
  resource/effect_pool_manager.cpp
  resource/new_card_resource_manager.cpp
  resource/new_card_resource_manager_loads.cpp
  resource/sprite_atlas_late_binding.cpp
  scene/animation_mgr.cpp
  scene/card_table.cpp
  scene/input/finger_gesture_handler.cpp
  scene/render_object.cpp
  scene/render_object_materials.cpp
  scene/render_object_registration.cpp
  scene/render_objects/card_render_object.cpp
  scene/style/scene_launcher.cpp
  scene/style/scene_launcher_materials.cpp
  ui/facade/ui_manager_assets.cpp
  ui/facade/ui_manager_assets_decals.cpp
  ui/facade/ui_manager_assets_materials.cpp
  ui/facade/ui_manager_assets_scene.cpp
  ui/facade/ui_manager_assets_templates.cpp
  ui/facade/ui_manager_assets_theme.cpp
  ui/facade/ui_manager_binding.cpp
  ui/facade/ui_manager_effects.cpp
  ui/facade/ui_manager_loader.cpp
  ui/facade/ui_manager_lookup.cpp
  ui/facade/ui_manager_lookup_effects.cpp
  ui/facade/ui_manager_lookup_widgets.cpp
  ui/facade/ui_manager_registration.cpp
  ui/facade/ui_manager_resources.cpp
  ui/facade/ui_manager_resources_media.cpp
  ui/facade/ui_manager_resources_motion.cpp
  ui/facade/ui_manager_resources_pictures.cpp
  ui/facade/ui_manager_resources_text.cpp
  ui/facade/ui_manager_styling.cpp
  ui/facade/ui_manager_styling_widgets.cpp
  ui/facade/ui_manager_transforms.cpp
  ui/facade/ui_manager_tween.cpp
  ui/facade/ui_manager_tween_colours.cpp
  ui/facade/ui_manager_tween_moves.cpp
  ui/facade/ui_manager_tween_turns.cpp
  ui/widgets/buttons.cpp
  ui/widgets/material_and_select_components.cpp)
list(TRANSFORM VUSK_COMPILED_ALONE PREPEND ${PROJECT_SOURCE_DIR}/src/)

function(vusk_batch_sources target)
  if(NOT VUSK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VUSK_UNITY_BATCH})
  # In a batch every file but the first counts as a header to this warning, which then flags
  # coroutine frames that hold a file's own types.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source IN_LIST VUSK_COMPILED_ALONE)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Code that runs once per process (reading the command line) or once per model file (the glTF
# reader's own code) gains nothing a user would notice from full optimisation, which would double
# the time a change to it takes to build.
function(vusk_optimise_lightly)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:Release>:-O1>")
endfunction()
