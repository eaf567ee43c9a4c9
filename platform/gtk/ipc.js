// The command channel of the shell: defines window.__KX_IPC__.invoke(cmd, args, options).
// args: a JSON-serialisable object, or raw bytes (ArrayBuffer or a typed array) sent with
// options.headers. The promise resolves with the command's JSON result and rejects with an Error
// whose message is the command's failure text.
(function () {
  'use strict';
  if (window.__KX_IPC__ || window.top !== window) return;
  // This window's channel token, written in by the shell when it injects the script; every
  // message carries it, so the shell knows the message came from here and not from a frame.
  const CHANNEL = '@CHANNEL_TOKEN@';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.__kx_ipc;
  if (!channel) return;

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function headerRecord(headers) {
    const out = {};
    if (!headers) return out;
    if (typeof Headers !== 'undefined' && headers instanceof Headers) {
      headers.forEach((value, name) => {
        out[name] = String(value);
      });
    } else if (Array.isArray(headers)) {
      for (const [name, value] of headers) out[String(name)] = String(value);
    } else {
      for (const name of Object.keys(headers)) out[name] = String(headers[name]);
    }
    return out;
  }

  async function invoke(cmd, args, options) {
    const message = { cmd: String(cmd), channel: CHANNEL };
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      const bytes =
        args instanceof ArrayBuffer
          ? new Uint8Array(args)
          : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
      message.bytes = base64(bytes);
      message.headers = headerRecord(options && options.headers);
    } else {
      message.args = args === undefined ? {} : args;
    }
    const answer = await channel.postMessage(JSON.stringify(message));
    return typeof answer === 'string' ? JSON.parse(answer) : null;
  }

  Object.defineProperty(window, '__KX_IPC__', {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
