# SPDX-License-Identifier: GPL-3.0-or-later
# The PyTorch figure for bench_training's BM_Digits: the same net, data, start distribution,
# mini-batches, rate and epochs, float64 on one thread. Needs python3-torch (Debian); not part of
# the build or CI. Run: python3 bench/torch_digits.py
import csv
import os
import time

import torch

HERE = os.path.dirname(os.path.abspath(__file__))
rows = list(csv.reader(open(os.path.join(HERE, "..", "examples", "digits.data.csv"))))
X = torch.tensor([[float(v) for v in r[:64]] for r in rows], dtype=torch.float64)
Y = torch.tensor([[float(r[len(r) - 20 + 2 * j + 1]) for j in range(10)] for r in rows], dtype=torch.float64)
dev = X.std(0, unbiased=False)
X = (X - X.mean(0)) / torch.where(dev == 0, torch.ones_like(dev), dev)
torch.set_num_threads(1)


def run(side=8, epochs=30, hidden=32):
    xs = X
    if side == 28:
        idx = torch.tensor([(y * 8 // 28) * 8 + x * 8 // 28 for y in range(28) for x in range(28)])
        xs = X[:, idx]
    g = torch.Generator().manual_seed(1)
    w1 = torch.rand(hidden, xs.shape[1], generator=g, dtype=torch.float64, requires_grad=True)
    b1 = torch.rand(hidden, generator=g, dtype=torch.float64, requires_grad=True)
    w2 = torch.rand(10, hidden, generator=g, dtype=torch.float64, requires_grad=True)
    b2 = torch.rand(10, generator=g, dtype=torch.float64, requires_grad=True)
    opt = torch.optim.SGD([w1, b1, w2, b2], lr=0.25)
    t = time.perf_counter()
    for _ in range(epochs):
        for s in range(0, 1500, 10):
            h = torch.sigmoid(xs[s:s + 10] @ w1.T + b1)
            o = torch.sigmoid(h @ w2.T + b2)
            loss = 0.5 * ((o - Y[s:s + 10]) ** 2).sum(1).mean()
            opt.zero_grad()
            loss.backward()
            opt.step()
    return time.perf_counter() - t


run(epochs=2)
print("PyTorch %s, 64-32-10, 30 epochs: %.3f s" % (torch.__version__, min(run() for _ in range(3))))
print("PyTorch %s, 784-100-10, 3 epochs: %.3f s" % (torch.__version__, min(run(28, 3, 100) for _ in range(2))))
