-- wrk's side of bench/backends/run: the same requests as bench_backends_load, spread over the
-- same players (load-0 .. load-N-1, made by bench_backends_load before the run).
--   VELMORA_OP=balance|spend|save VELMORA_PLAYERS=N wrk -s players.lua http://127.0.0.1:PORT
local op = os.getenv("VELMORA_OP") or "spend"
local players = tonumber(os.getenv("VELMORA_PLAYERS") or "64")
local next_player = 0
local threads = {}

function setup(thread)
  -- Each thread starts at its own player, so the threads do not move in step.
  thread:set("next_player", math.random(0, players - 1))
  table.insert(threads, thread)
end

function request()
  local uid = "load-" .. next_player
  next_player = (next_player + 1) % players
  if op == "balance" then
    return wrk.format("GET", "/_API/velmora/getuser.php?mode=getCoinInfo&uid=" .. uid ..
      "&service=velmora")
  end
  local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
  if op == "save" then
    return wrk.format("POST", "/_API/velmora/set_proceed.php", headers,
      "mode=insert&uid=" .. uid .. "&story=main&ch=1&ep=1&location=12&slotIndex=0" ..
      "&chName=JiSeok&curPlace=hall&curScript=line&curBg=bg_hall&curSound=bgm_manor" ..
      "&curSub=&curCh=A_2&curClothes=")
  end
  return wrk.format("POST", "/_API/velmora/update_coin.php", headers,
    "mode=consume_coin&uid=" .. uid .. "&service=velmora&coin=1")
end

failed = 0
function response(status, headers, body)
  if status ~= 200 or body == "fail" or (op == "spend" and body ~= "ok") then
    failed = failed + 1
  end
end

-- One line, as bench_backends_load prints it.
function done(summary, latency, requests)
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write +
    summary.errors.timeout
  for _, thread in ipairs(threads) do errors = errors + thread:get("failed") end
  io.write(string.format("op=%s requests=%d errors=%d rps=%.0f p50_ms=%.2f p99_ms=%.2f\n", op,
    summary.requests, errors, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
