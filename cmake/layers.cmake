# The layers of src, lowest first. A folder may include its own headers and
# those of the folders listed beside it, which all sit below it, so every
# include points down and no change in a lower layer waits on a higher one.
# A target may link only the targets of the same folders.
set(VELOTA_LAYERS common lang project state image online commission params topics fleet update app cli)

set(VELOTA_LAYER_common     "")
set(VELOTA_LAYER_lang       common)
set(VELOTA_LAYER_project    common lang)
set(VELOTA_LAYER_state      common lang project)
set(VELOTA_LAYER_image      common lang project state)
set(VELOTA_LAYER_online     common lang project state image)
set(VELOTA_LAYER_commission common lang project state image online)
set(VELOTA_LAYER_params     common lang project state image online commission)
set(VELOTA_LAYER_topics     common lang project state image online commission params)
set(VELOTA_LAYER_fleet      common lang project state image online commission params topics)
set(VELOTA_LAYER_update     common lang project state image online commission params topics)
set(VELOTA_LAYER_app        common lang project state image online commission params topics fleet update)
set(VELOTA_LAYER_cli        common lang project state image online commission params topics fleet update app)

# Includes that still point up while they are being moved, as
# "file|folder": each entry is a debt, to be removed with the move.
set(VELOTA_LAYER_PENDING "")

# Links that still point up while their code is being moved, as "target|target".
set(VELOTA_LAYER_PENDING_LINKS "")

# The same table for the links: every target made in a folder of src may
# link the targets of its own folder and of those it may include. Called once
# all folders are added; it also makes every target of src wait for the
# include check.
function(velota_check_layer_links)
  set(faults "")
  # Which folder made each of our targets.
  foreach(folder IN LISTS VELOTA_LAYERS)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      set(owner_${t} ${folder})
      # Nothing of src compiles before the include check has passed.
      add_dependencies(${t} velota_layers)
    endforeach()
    set(targets_${folder} ${targets})
  endforeach()
  foreach(folder IN LISTS VELOTA_LAYERS)
    foreach(t IN LISTS targets_${folder})
      get_target_property(links ${t} LINK_LIBRARIES)
      get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
      foreach(l IN LISTS links interface)
        if(NOT DEFINED owner_${l} OR owner_${l} STREQUAL folder)
          continue()
        endif()
        if(NOT owner_${l} IN_LIST VELOTA_LAYER_${folder} AND NOT "${t}|${l}" IN_LIST VELOTA_LAYER_PENDING_LINKS)
          list(APPEND faults "${t} (src/${folder}) links ${l} (src/${owner_${l}})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Links that point up a layer (table: ${CMAKE_CURRENT_FUNCTION_LIST_FILE}):\n  ${text}")
  endif()
endfunction()
