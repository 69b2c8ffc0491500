// Script functions of the page that replace Emscripten's own (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the drawing buffer at the canvas's CSS size times this. The page caps it
  // (Module.ddPixelRatio): past twice the CSS pixels a phone's sharper screen costs far more
  // drawing than it shows.
  emscripten_get_device_pixel_ratio: function() {
    if (typeof Module['ddPixelRatio'] === 'function') return Module['ddPixelRatio']();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
