# Program assets next to the executables: fonts, the trusted-root bundle and the environment file.
set(ORVANE_FONT_DIR /usr/share/fonts/truetype/noto)
set(ORVANE_FONTS
  NotoSans-Regular.ttf NotoSans-Bold.ttf
  NotoSansGujarati-Regular.ttf NotoSansGujarati-Bold.ttf
  NotoSansDevanagari-Regular.ttf NotoSansDevanagari-Bold.ttf)
set(ORVANE_ASSET_OUTPUTS "")
foreach(font IN LISTS ORVANE_FONTS)
  add_custom_command(OUTPUT "${ORVANE_OUT_DIR}/fonts/${font}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVANE_OUT_DIR}/fonts"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ORVANE_FONT_DIR}/${font}" "${ORVANE_OUT_DIR}/fonts/${font}"
    DEPENDS "${ORVANE_FONT_DIR}/${font}")
  list(APPEND ORVANE_ASSET_OUTPUTS "${ORVANE_OUT_DIR}/fonts/${font}")
endforeach()

set(ORVANE_CA_SOURCE /etc/ssl/certs/ca-certificates.crt)
add_custom_command(OUTPUT "${ORVANE_OUT_DIR}/assets/certs/cacert.pem"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVANE_OUT_DIR}/assets/certs"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ORVANE_CA_SOURCE}" "${ORVANE_OUT_DIR}/assets/certs/cacert.pem"
  DEPENDS "${ORVANE_CA_SOURCE}")
list(APPEND ORVANE_ASSET_OUTPUTS "${ORVANE_OUT_DIR}/assets/certs/cacert.pem")

file(GLOB_RECURSE ORVANE_PLAIN_ASSETS CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/assets"
  "${CMAKE_SOURCE_DIR}/assets/*")
foreach(asset IN LISTS ORVANE_PLAIN_ASSETS)
  if(asset MATCHES "^certs/")
    continue()
  endif()
  add_custom_command(OUTPUT "${ORVANE_OUT_DIR}/assets/${asset}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/${asset}" "${ORVANE_OUT_DIR}/assets/${asset}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/${asset}")
  list(APPEND ORVANE_ASSET_OUTPUTS "${ORVANE_OUT_DIR}/assets/${asset}")
endforeach()

add_custom_target(orvane_assets ALL DEPENDS ${ORVANE_ASSET_OUTPUTS})
