# The icon, version and manifest resources of Project1.exe, included from
# src/CMakeLists.txt on Windows. The .ico holds the same rendered sizes as the
# Linux icon theme (packaging/icons/render.sh), the largest as PNG.
find_program(CPC_ICOTOOL icotool REQUIRED)
set(cpc_ico ${CMAKE_CURRENT_BINARY_DIR}/Project1.ico)
set(cpc_ico_dir ${PROJECT_SOURCE_DIR}/packaging/icons)
add_custom_command(OUTPUT ${cpc_ico}
  COMMAND ${CPC_ICOTOOL} --create --output=${cpc_ico}
          ${cpc_ico_dir}/combat-power-16.png ${cpc_ico_dir}/combat-power-24.png
          ${cpc_ico_dir}/combat-power-32.png ${cpc_ico_dir}/combat-power-48.png
          --raw=${cpc_ico_dir}/combat-power-256.png
  DEPENDS ${cpc_ico_dir}/combat-power-16.png ${cpc_ico_dir}/combat-power-24.png
          ${cpc_ico_dir}/combat-power-32.png ${cpc_ico_dir}/combat-power-48.png
          ${cpc_ico_dir}/combat-power-256.png
  VERBATIM)

set(cpc_rc ${CMAKE_CURRENT_LIST_DIR}/Project1.rc)
set_source_files_properties(${cpc_rc} PROPERTIES
  OBJECT_DEPENDS "${cpc_ico};${CMAKE_CURRENT_LIST_DIR}/Project1.manifest")
target_sources(Project1 PRIVATE ${cpc_rc} ${cpc_ico})
# windres looks up the files the .rc names in its include folders.
target_include_directories(Project1 PRIVATE
  $<$<COMPILE_LANGUAGE:RC>:${CMAKE_CURRENT_BINARY_DIR}>
  $<$<COMPILE_LANGUAGE:RC>:${CMAKE_CURRENT_LIST_DIR}>)
