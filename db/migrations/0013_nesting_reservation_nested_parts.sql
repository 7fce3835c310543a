-- A part that stands on a nested slab is not reserved for nesting again: a
-- second nesting would put it on another slab while the first slab's program
-- and labels still carry it. Parts freed by a cancelled slab, and parts left on
-- the pseudo slab 'NOT NESTED', can be reserved as before.

DELIMITER //

-- The standing slab a part of a manifest order is nested on (the latest), or
-- NULL.
DROP FUNCTION IF EXISTS func_PartStandingSlab //
CREATE FUNCTION func_PartStandingSlab(p_manifest DATE, p_order VARCHAR(64), p_part VARCHAR(64)) RETURNS VARCHAR(64)
    READS SQL DATA
BEGIN
    RETURN (SELECT np.slab_ref
              FROM nested_parts np
              LEFT JOIN nested_slabs ns ON ns.reference = np.slab_ref
             WHERE np.part_id = func_PartId(func_OrderId(p_manifest, p_order), p_part)
               AND np.slab_ref <> 'NOT NESTED' AND ns.cancelled_at IS NULL
             ORDER BY np.created_at DESC, np.id DESC
             LIMIT 1);
END //

-- Reserves (p_status true) or releases one part for nesting.
-- MyError_0 already reserved by the same user (the part stays reserved),
-- 1 order not in the manifest, 2 part not in the order, 3 part reserved by
-- another user, 4 order open for editing by another user, 5 order removed,
-- 6 dispatched, 7 produced, 8 part removed or already nested on a standing
-- slab.
DROP PROCEDURE IF EXISTS proc_ManifestActivity_Add_Nesting //
CREATE PROCEDURE proc_ManifestActivity_Add_Nesting(IN p_manifest DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                                   IN p_user VARCHAR(100), IN p_status BOOLEAN)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_part VARCHAR(64) DEFAULT UPPER(TRIM(p_part));
    DECLARE v_key DATE DEFAULT COALESCE(p_manifest, '1000-01-01');
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_manifest, p_order);
    DECLARE v_part_id INT UNSIGNED;

    IF NOT p_status THEN
        DELETE FROM manifest_activity
         WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part AND user = p_user;
    ELSE
        IF v_order_id IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
        END IF;
        SET v_part_id = func_PartId(v_order_id, v_part);
        IF v_part_id IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part
                      AND user <> p_user) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order AND user <> p_user) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_4';
        END IF;
        IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND removed = 1) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_5';
        END IF;
        IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND status = 'DISPATCHED') THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_6';
        END IF;
        IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND status = 'PRODUCED') THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_7';
        END IF;
        IF EXISTS (SELECT 1 FROM order_parts WHERE id = v_part_id AND removed = 1) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_8';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_0';
        END IF;
        IF func_PartStandingSlab(p_manifest, v_order, v_part) IS NOT NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_8';
        END IF;
        INSERT INTO manifest_activity (job, manifest, `order`, part, user)
            VALUES ('NESTING', p_manifest, v_order, v_part, p_user);
    END IF;
END //

DELIMITER ;
