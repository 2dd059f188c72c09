// The game's SVG art, drawn by the browser's own SVG renderer. A picture is
// decoded into an image when a frame first wants it (the game holds that
// frame's picture until it is: a browser decodes images only asynchronously),
// and after the first picture is up the rest are decoded a few at a time
// between frames, so that later scenes seldom wait. The pictures the game's
// first frame wants (web/first-art.txt) are decoded sooner still: straight from
// the packed files, while the program is still downloading and compiling. The
// game asks for rasters at the sizes it draws them (engine/web/SvgPicture.cpp),
// which the browser renders from the vector shapes.
"use strict";

// Pictures whose decoding starts in one animation frame after the first picture.
const kDecodesPerFrame = 4;

function MirefenArt() {
  this.pictures = [];    // { path, text, width, height, image (once decoded), failed }
  this.byPath = new Map();
  this.pending = 0;      // decodes under way
  this.left = [];        // indices not yet asked for, decoded in slices later
  this.firstAsked = false;
  this.firstDone = false;
  this.wanted = new Set();  // paths the frames asked for until the first picture was shown
  this.shown = false;
  this.canvas = document.createElement("canvas");
  this.context = null;
}

// Reads the intrinsic size from the root element: every picture of the game
// gives its width and height in plain numbers.
function svgSize(text) {
  const root = /<svg\b[^>]*>/.exec(text);
  if (!root) return null;
  const width = /\swidth="([0-9.]+)"/.exec(root[0]);
  const height = /\sheight="([0-9.]+)"/.exec(root[0]);
  return width && height ? { width: parseFloat(width[1]), height: parseFloat(height[1]) } : null;
}

// Adds the picture at `path` (no decoding yet) unless it is in; its index.
MirefenArt.prototype.add = function (path, text) {
  if (this.byPath.has(path)) return this.byPath.get(path);
  const index = this.pictures.length;
  this.byPath.set(path, index);
  this.left.push(index);
  this.pictures.push({ path: path, text: text, image: null, started: false, failed: false });
  return index;
};

// Reads the pictures of the file system folder `dir` that are not in yet.
MirefenArt.prototype.readFolder = function (FS, dir) {
  const names = FS.readdir(dir).filter((name) => name.endsWith(".svg")).sort();
  for (const name of names) {
    const path = dir + "/" + name;
    if (!this.byPath.has(path)) this.add(path, FS.readFile(path, { encoding: "utf8" }));
  }
};

// Starts decoding the pictures of `first` ({ path, start, end }: where the
// packed files, `packed`, hold each) before the program has its file system.
MirefenArt.prototype.decodeFirst = function (packed, first) {
  const bytes = new Uint8Array(packed);
  const utf8 = new TextDecoder();
  for (const picture of first) {
    if (picture.end > bytes.length || picture.start > picture.end) continue;  // not this build's packed files
    this.decode(this.add(picture.path, utf8.decode(bytes.subarray(picture.start, picture.end))));
  }
};

// The paths the frames asked for until the first picture was shown, in name
// order: what web/first-art.txt should name.
MirefenArt.prototype.firstWanted = function () {
  return [...this.wanted].sort();
};

// Called when the first picture is shown.
MirefenArt.prototype.pictureShown = function () {
  this.shown = true;
};

// Starts decoding picture `index` unless it has been started.
MirefenArt.prototype.decode = function (index) {
  const picture = this.pictures[index];
  if (picture.started) return;
  picture.started = true;
  // The page's way to its first picture: the first decode started, and the
  // first time none is left under way (the first frame's pictures are in).
  if (this.pending === 0 && !this.firstAsked) {
    this.firstAsked = true;
    performance.mark("mirefen-art-start");
  }
  ++this.pending;
  const settled = () => {
    if (--this.pending === 0 && !this.firstDone) {
      this.firstDone = true;
      performance.mark("mirefen-art-end");
    }
  };
  // A data address: Chromium decoded the art from these in half the time it took
  // from blob addresses, each of which it fetches as a file of its own.
  const image = new Image();
  image.onload = () => {
    picture.image = image;
    settled();
  };
  image.onerror = () => {
    picture.failed = true;
    settled();
    console.warn(picture.path + " could not be decoded");
  };
  image.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(picture.text);
};

// True when every picture named (paths, one a line) is decoded or cannot be;
// starts decoding those that are not.
MirefenArt.prototype.ready = function (paths) {
  let ready = true;
  for (const path of paths.split("\n")) {
    const index = this.byPath.get(path);
    if (index === undefined) continue;
    if (!this.shown) this.wanted.add(path);
    const picture = this.pictures[index];
    if (picture.image || picture.failed) continue;
    this.decode(index);
    ready = false;
  }
  return ready;
};

// Whether every picture has been decoded (or failed to be): frames need not ask.
MirefenArt.prototype.allDecoded = function () {
  return this.left.length === 0 && this.pending === 0;
};

// Starts the next few decodes of pictures no frame has asked for yet.
MirefenArt.prototype.decodeSlice = function () {
  let started = 0;
  while (this.left.length > 0 && started < kDecodesPerFrame) {
    const index = this.left.shift();
    if (this.pictures[index].started) continue;
    this.decode(index);
    ++started;
  }
};

// The index of the picture at `path` and its size, or null.
MirefenArt.prototype.open = function (path) {
  const index = this.byPath.get(path);
  if (index === undefined) return null;
  const size = svgSize(this.pictures[index].text);
  return size ? { index: index, width: size.width, height: size.height } : { index: index, width: 0, height: 0 };
};

// Draws picture `index` scaled into width x height pixels and writes them at
// byte address `out` of the game's memory (`heap`) as premultiplied 0xAARRGGBB
// words; false when it is not decoded (the game holds a frame that wants it).
MirefenArt.prototype.render = function (index, width, height, heap, out) {
  const image = this.pictures[index] && this.pictures[index].image;
  if (!image) return false;
  if (this.canvas.width < width) this.canvas.width = width;
  if (this.canvas.height < height) this.canvas.height = height;
  if (!this.context) this.context = this.canvas.getContext("2d", { willReadFrequently: true });
  const ctx = this.context;
  ctx.clearRect(0, 0, width, height);
  ctx.drawImage(image, 0, 0, width, height);
  const rgba = ctx.getImageData(0, 0, width, height).data;
  // The canvas's bytes are R, G, B, A in memory: read as little-endian words,
  // 0xAABBGGRR. Most of a background is opaque, which needs only its red and
  // blue swapped; only the rest is premultiplied.
  const from = new Uint32Array(rgba.buffer, rgba.byteOffset, width * height);
  const words = new Uint32Array(heap.buffer, out, width * height);
  for (let i = 0; i < words.length; ++i) {
    const v = from[i];
    const a = v >>> 24;
    if (a === 255) {
      words[i] = ((v & 0xff00ff00) | ((v & 0xff) << 16) | ((v >>> 16) & 0xff)) >>> 0;
    } else if (a === 0) {
      words[i] = 0;
    } else {
      const r = ((v & 0xff) * a + 127) / 255 | 0;
      const g = (((v >>> 8) & 0xff) * a + 127) / 255 | 0;
      const b = (((v >>> 16) & 0xff) * a + 127) / 255 | 0;
      words[i] = ((a << 24) | (r << 16) | (g << 8) | b) >>> 0;
    }
  }
  return true;
};
